// Fetches the user's own record (with the user's tags) into a TUsers list.
#pragma once

#include "UnitRaderadWorker.h"
#include "UnitUser.h"

#include <memory>

class TRaderadUser : public TRaderadWorker {
    Q_OBJECT
public:
    using TRaderadWorker::TRaderadWorker;

    // Valid during the completion call only.
    TUsers *Users() const { return FUsers.get(); }

protected:
    void Execute() override;

private:
    std::unique_ptr<TUsers> FUsers;
};
