// Day-end closing record (日结, JZ_RJZ): one row per closed date with its state.
#pragma once
#include "records/tbase.h"

namespace qmx {

class TJZ_RJZ : public Tbase {
public:
    explicit TJZ_RJZ(Tdm& db);

    // States of djzt: the date is closed, or reopened.
    static QString closedState() { return QStringLiteral("已审"); }
    static QString openState() { return QStringLiteral("未审"); }
    // A date that already has a closing row.
    static QString alreadyClosedText() { return QStringLiteral("此单已经审核，故不能最次审核"); }

    // Locks the date until the transaction ends: its closing, reopening and every audit and
    // cancel audit of a document of the date take it first, so they run one after the other.
    static void LockDay(Tdm& db, const QDate& date);

    IntField ID{this, "ID"};
    IntField yf{this, "yf", "年份"};
    IntField mf{this, "mf", "月份"};
    DateField djrq{this, "djrq", "登记日期"};
    TextField djzt{this, "djzt", "状态", chars(10)};
    TextField zdy{this, "zdy", "自定义", chars(100)};

protected:
    // Year and month follow the date.
    void CheckBeforeSave() override;
};

} // namespace qmx
