// Test helpers for stock documents: goods, warehouses, units, parameters and documents saved
// through the document flows.
#pragma once
#include "../app/operators_support.h"
#include "app/dblink.h"
#include "app/kortool.h"
#include "masterdata/dwinfo.h"
#include "stock/goods.h"
#include "stock/stockcost.h"
#include "platform/listquery.h"
#include "stock/stockdocument.h"
#include "stockbuilder.h"

namespace qmx::test {

class StockTest : public OperatorTest {
protected:
    void SetUp() override {
        OperatorTest::SetUp();
        wh = addWarehouse(db(), "01", "总仓");
        wh2 = addWarehouse(db(), "02", "门店");
        g = goods("G1");
    }
    int goods(const QString& no, const char* costPrice = "0") { return test::addGoodsItem(db(), no, no, dec(costPrice)); }
    int unit(const QString& no, const QString& type = "K") {
        UnitValues v;
        v.dw_no = no;
        v.dw_mc = no;
        v.dw_lx = type;
        return addUnit(db(), v);
    }
    void param(int id, bool on) {
        db().exec("UPDATE SYS_XTCS SET value1 = ? WHERE ID = ?", {on ? 1 : 0, id});
        reloadLinks();
    }
    // The small builder of the document tests: a line record and a document of line records.
    Owned<Tdbjlsub> line(int goods, const char* qty, const char* price, int warehouse = 0) {
        Owned<Tdbjlsub> l(db());
        l->CreateNew();
        fillStockLine(*l, goods, dec(qty), dec(price), warehouse);
        return l;
    }
    StockBuffer doc(int type, const QDate& date, const QList<Owned<Tdbjlsub>>& lines, int unitKey = 0) {
        StockBuffer d = stockDocument(db(), type, date, QString("D%1").arg(++m_number), wh, unitKey);
        d.lines = lines;
        return d;
    }
    int save(const StockBuffer& d, bool post = false) { return SaveStockDocument(session(), d, post); }
    // A posted receipt (other receipt, type 13) of qty at price into a warehouse.
    int receive(int goodsKey, const char* qty, const char* price, int warehouse, const QDate& date = QDate(2026, 3, 1)) {
        return save(doc(13, date, {line(goodsKey, qty, price, warehouse)}), true);
    }
    // A posted other issue (type 23); returns its key.
    int issue(int goodsKey, const char* qty, int warehouse, const QDate& date = QDate(2026, 3, 2)) {
        return save(doc(23, date, {line(goodsKey, qty, "1", warehouse)}), true);
    }
    Decimal lineValue(int docKey, const char* column) {
        return Decimal::fromVariant(value(QString("SELECT %1 FROM dbjlsub WHERE sub_id = ? ORDER BY autoid LIMIT 1").arg(column), {docKey}));
    }
    // The rows of a report statement, field names in lower case.
    QList<QVariantMap> rows(const ListQuery& q) {
        QList<QVariantMap> out;
        QSqlQuery r = db().query(q.sql, q.params);
        while (r.next()) {
            QVariantMap m;
            for (int i = 0; i < r.record().count(); ++i) m.insert(r.record().fieldName(i).toLower(), r.value(i));
            out << m;
        }
        return out;
    }
    // A report figure, rounded to the columns' scale.
    static Decimal d(const QVariantMap& m, const char* field) { return Decimal::fromVariant(m.value(field)).rounded(4); }
    // Every row of a table as text, ordered by the given columns: for before/after comparisons.
    QStringList dump(const QString& table, const QString& columns, const QString& order) {
        QStringList rows;
        QSqlQuery q = db().query(QString("SELECT %1 FROM %2 ORDER BY %3").arg(columns, table, order));
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                const QVariant v = q.value(i);
                bool numeric = false;
                v.toString().toDouble(&numeric);
                cells << (v.isNull() ? QString("NULL") : numeric ? Decimal::fromVariant(v).toPlain() : v.toString());
            }
            rows << cells.join('|');
        }
        return rows;
    }

    int wh = 0, wh2 = 0, g = 0;
    int m_number = 0;
};

} // namespace qmx::test
