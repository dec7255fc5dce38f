// Fetches the friends timeline into a TFriends list.
#pragma once

#include "UnitFriends.h"
#include "UnitRaderadWorker.h"

#include <memory>

class TRaderadFriends : public TRaderadWorker {
    Q_OBJECT
public:
    using TRaderadWorker::TRaderadWorker;

    // Seconds to wait before the request; 0 or less sends at once.
    void SetDelay(qint32 seconds) { FDelay = seconds; }
    qint32 Delay() const { return FDelay; }
    // Not used by the worker: handed back so the window can chain the
    // direct-message fetch.
    void SetThenFetchMessages(bool value) { FThenFetchMessages = value; }
    bool ThenFetchMessages() const { return FThenFetchMessages; }
    // The parsed timeline; valid during the completion call only (null, or
    // incomplete for a failure code, outside a successful one).
    TFriends *Friends() const { return FFriends.get(); }

protected:
    void Execute() override;

private:
    qint32 FDelay = 0;
    std::unique_ptr<TFriends> FFriends;
    bool FThenFetchMessages = false;
};
