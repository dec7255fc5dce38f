// Fetches the direct messages into a TMessages list.
#pragma once

#include "UnitMessages.h"
#include "UnitRaderadWorker.h"

#include <memory>

class TRaderadMessages : public TRaderadWorker {
    Q_OBJECT
public:
    using TRaderadWorker::TRaderadWorker;

    // Valid during the completion call only.
    TMessages *Messages() const { return FMessages.get(); }

protected:
    void Execute() override;

private:
    std::unique_ptr<TMessages> FMessages;
};
