// Fetches the friends timeline into a TimelineDocument list.
#pragma once

#include "timelinedocument.h"
#include "servicerequest.h"

#include <memory>

class TimelineRequest : public ServiceRequest {
    Q_OBJECT
public:
    using ServiceRequest::ServiceRequest;

    // Seconds to wait before the request; 0 or less sends at once.
    void setDelay(qint32 seconds) { m_delay = seconds; }
    qint32 delay() const { return m_delay; }
    // Not used by the worker: handed back so the window can chain the
    // direct-message fetch.
    void setThenFetchMessages(bool value) { m_thenFetchMessages = value; }
    bool thenFetchMessages() const { return m_thenFetchMessages; }
    // The parsed timeline; valid during the completion call only (null, or
    // incomplete for a failure code, outside a successful one).
    TimelineDocument *friends() const { return m_timeline.get(); }

protected:
    void execute() override;

private:
    qint32 m_delay = 0;
    std::unique_ptr<TimelineDocument> m_timeline;
    bool m_thenFetchMessages = false;
};
