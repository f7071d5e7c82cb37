// Test helpers: operators with chosen rights, and a fixture that forgets the logged-in operator.
#pragma once
#include "app/kh_yhyinfo.h"
#include "app/operators.h"
#include "app/sys_czyqxb.h"
#include "dbfixture.h"
#include "refrows.h"
#include "platform/errors.h"
#include <QStringList>

namespace qmx::test {

// Adds an operator who may log in, holding exactly the granted rights (all catalogue rights
// get a row). Returns his key.
inline int addOperator(Tdm& db, const QString& no, const QString& name, const QStringList& granted = {}) {
    const int id = newOperator(db, no, name);
    AddMissingRights(db, id);
    for (const QString& r : granted) SetRightGranted(db, id, r, true);
    return id;
}

class OperatorTest : public DbTest {
protected:
    void TearDown() override {
        setGCzy(nullptr);
        DbTest::TearDown();
    }
    std::unique_ptr<Tkh_yhyinfo> loadOperator(int id) {
        auto r = std::make_unique<Tkh_yhyinfo>(db());
        r->Load(id);
        return r;
    }
    void loginAs(int id) { setGCzy(loadOperator(id)); }
};

} // namespace qmx::test
