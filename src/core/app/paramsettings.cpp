// Loading and saving the parameter settings (参数设置).
#include "app/paramsettings.h"
#include "app/sys_xtcs.h"
#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QSet>

namespace qmx {

const QStringList& CostMethodNames() {
    static const QStringList names{QStringLiteral("设定成本"), QStringLiteral("移动加权平均法"),
                                   QStringLiteral("最近一次采购价")};
    return names;
}

int ParamSettings::costMethodIndex() const { return CostMethodNames().indexOf(costMethod); }

QString ParamSettings::checkedCostMethod() const {
    const int i = costMethodIndex();
    return CostMethodNames().at(i < 0 ? 0 : i);
}

ParamSettings LoadParamSettings(Tdm& db) {
    ParamSettings s;
    TSYS_XTCS p(db);
    p.Load(kParamCostMethod);
    s.costMethod = p.defvalue;
    p.Load(kParamDefaultTaxRate);
    s.taxRate = p.defvalue;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID, SM1, value1 FROM SYS_XTCS WHERE zt = 1 ORDER BY ID"));
    while (q.next())
        s.switches.push_back({q.value(0).toInt(), q.value(1).toString(),
                              !q.value(2).isNull() && q.value(2).toInt() != 0});
    q.finish();
    return s;
}

namespace {

// The tax rate as it will be stored; the session context parses it at start-up.
QString checkedTaxRate(const QString& text) {
    const auto rate = Decimal::parse(text);
    if (!rate) Fail(QStringLiteral("默认税率必须是数字"));
    if (*rate < Decimal(0) || *rate > Decimal(100)) Fail(QStringLiteral("默认税率必须在0到100之间"));
    return rate->toString(2);
}

// Loads a parameter row that must exist: an update of a missing row would store nothing.
void loadExisting(TSYS_XTCS& p, int id) {
    p.Load(id);
    if (!p.found()) Fail(QStringLiteral("系统参数 %1 不存在").arg(id));
}

} // namespace

void SaveParamSettings(Tdm& db, const ParamSettingsChange& change) {
    const QString taxRate = checkedTaxRate(change.taxRate);
    if (!CostMethodNames().contains(change.costMethod))
        Fail(QStringLiteral("成本核算方法无效：%1").arg(change.costMethod));

    Transaction tx(db);
    // Only listed rows may be switched; rows hidden from the list keep their value.
    QSet<int> listed;
    QSqlQuery q = db.query(QStringLiteral("SELECT ID FROM SYS_XTCS WHERE zt = 1"));
    while (q.next()) listed.insert(q.value(0).toInt());
    q.finish();
    for (const ParamSwitch& s : change.switches)
        if (!listed.contains(s.ID)) Fail(QStringLiteral("系统参数 %1 不在参数设置列表中").arg(s.ID));

    TSYS_XTCS p(db);
    loadExisting(p, kParamDefaultTaxRate);
    p.defvalue = taxRate;
    p.Save();

    loadExisting(p, kParamCostMethod);
    p.defvalue = change.costMethod;
    p.Save();

    for (const ParamSwitch& s : change.switches) {
        loadExisting(p, s.ID);
        p.value1 = s.value1;
        p.Save();
    }
    tx.commit();
}

} // namespace qmx
