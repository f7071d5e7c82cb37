// RAII transaction guard: commit() ends it; leaving the scope without commit rolls it back.
#pragma once
#include "platform/tdm.h"

namespace qmx {

// Guards nest: an inner guard joins the outer transaction. An inner guard that ends without
// commit marks the whole transaction for rollback, so the outer commit() then fails.
class Transaction {
public:
    explicit Transaction(Tdm& db) : m_db(db) { m_db.begin(); }
    ~Transaction() {
        if (!m_done) {
            try { m_db.rollback(); } catch (...) {}
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() { m_done = true; m_db.commit(); }
    void rollback() { m_done = true; m_db.rollback(); }

private:
    Tdm& m_db;
    bool m_done = false;
};

} // namespace qmx
