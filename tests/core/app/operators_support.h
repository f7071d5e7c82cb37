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

// The message of the error the call raises; empty when it raises nothing.
template <typename F>
std::string refusal(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.message().toStdString();
    }
    return {};
}
inline std::string err(const QString& text) { return ("错误:" + text).toStdString(); }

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
