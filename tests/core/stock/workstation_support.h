// Two workstations on one database: each with its own connection, tool service and parameters,
// and a way to make one flow overlap another one's open transaction.
#pragma once
#include "platform/transaction.h"
#include "stock_support.h"
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace qmx::test {

// A workstation: its own connection, tool service and parameters.
struct Workstation {
    std::unique_ptr<Tdm> db;
    std::unique_ptr<TKORTOOL> tool;
    std::unique_ptr<tdblink> params;
    explicit Workstation(std::unique_ptr<Tdm> conn)
        : db(std::move(conn)), tool(std::make_unique<TKORTOOL>(*db)), params(std::make_unique<tdblink>(*db)) {}
    Session session() const { return Session{*db, *tool, *params, nullptr}; }
};

class TwoWorkstations : public StockTest {
protected:
    // The first workstation runs `first` in a transaction it keeps open a moment; meanwhile the
    // second runs `second`, which must wait for it; `then` runs in the first one's transaction
    // after the pause. Returns the two error texts.
    std::pair<std::string, std::string> overlap(const std::function<void(const Session&)>& first,
                                                const std::function<void(const Session&)>& second,
                                                const std::function<void(const Session&)>& then = {}) {
        std::string e1, e2;
        std::atomic<bool> inside{false};
        std::thread a([&] {
            Workstation w(openSecond());
            e1 = refusal([&] {
                Transaction tx(*w.db);
                first(w.session());
                inside = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                if (then) then(w.session());
                tx.commit();
            });
            inside = true;
        });
        while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::thread b([&] {
            Workstation w(openSecond());
            e2 = refusal([&] { second(w.session()); });
        });
        a.join();
        b.join();
        return {e1, e2};
    }
};

} // namespace qmx::test
