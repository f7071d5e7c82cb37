// A small grid for framework tests: a QTableView on a query model over an in-memory SQLite
// table of goods (code, name, note, quantity, date). Values reach the view as text, the way
// PostgreSQL's exact numerics arrive, so numbers must be recognised by the column's type.
#pragma once
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QUuid>
#include <memory>

namespace qmx::test::gridtools {

// Hands every value on as text.
class TextValues : public QIdentityProxyModel {
public:
    QVariant data(const QModelIndex& index, int role) const override {
        const QVariant v = QIdentityProxyModel::data(index, role);
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && !v.isNull()) return v.toString();
        return v;
    }
};

class GridFixture {
public:
    struct Row {
        QString code, name, note, qty, date;
    };

    explicit GridFixture(const QList<Row>& rows) : m_name(QUuid::createUuid().toString()) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", m_name);
            db.setDatabaseName(":memory:");
            db.open();
            QSqlQuery q(db);
            q.exec("CREATE TABLE goods (wp_bh VARCHAR(20), wp_mc VARCHAR(40), bz VARCHAR(40), "
                   "sl NUMERIC(18,4), rq VARCHAR(10))");
            q.prepare("INSERT INTO goods VALUES (?, ?, ?, ?, ?)");
            for (const Row& r : rows) {
                q.addBindValue(r.code);
                q.addBindValue(r.name);
                q.addBindValue(r.note);
                q.addBindValue(r.qty.isEmpty() ? QVariant() : QVariant(r.qty));
                q.addBindValue(r.date);
                q.exec();
            }
        }
        model = std::make_unique<QSqlQueryModel>();
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.exec("SELECT wp_bh, wp_mc, bz, sl, rq FROM goods ORDER BY rowid");
        model->setQuery(std::move(q));
        const char* titles[] = {"物品编号", "物品名称", "备注", "数量", "日期"};
        for (int c = 0; c < 5; ++c) model->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titles[c]));
        grid = std::make_unique<TextValues>();
        grid->setSourceModel(model.get());
        view = std::make_unique<QTableView>();
        view->setModel(grid.get());
        view->resize(900, 400);
    }
    ~GridFixture() {
        view.reset();
        grid.reset();
        model.reset();
        QSqlDatabase::removeDatabase(m_name);
    }

    std::unique_ptr<QSqlQueryModel> model;
    std::unique_ptr<TextValues> grid; // what the view shows
    std::unique_ptr<QTableView> view;

private:
    QString m_name;
};

} // namespace qmx::test::gridtools
