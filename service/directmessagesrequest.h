// Fetches the direct messages into a DirectMessageDocument list.
#pragma once

#include "directmessagedocument.h"
#include "servicerequest.h"

#include <memory>

class DirectMessagesRequest : public ServiceRequest {
    Q_OBJECT
public:
    using ServiceRequest::ServiceRequest;

    // Valid during the completion call only.
    DirectMessageDocument *messages() const { return m_messages.get(); }

protected:
    void execute() override;

private:
    std::unique_ptr<DirectMessageDocument> m_messages;
};
