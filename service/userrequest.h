// Fetches the user's own record (with the user's tags) into a UserDocument list.
#pragma once

#include "servicerequest.h"
#include "userdocument.h"

#include <memory>

class UserRequest : public ServiceRequest {
    Q_OBJECT
public:
    using ServiceRequest::ServiceRequest;

    // Valid during the completion call only.
    UserDocument *users() const { return m_users.get(); }

protected:
    void execute() override;

private:
    std::unique_ptr<UserDocument> m_users;
};
