// Grid column settings in JC_FIELDSMC, always through bound values and the TJC_FIELDSMC record.
#include "app/fieldsettings.h"
#include "app/jc_fieldsmc.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QSqlRecord>

namespace qmx {

// Keeps an operator's column settings for a screen as rows of JC_FIELDSMC. Loading gives a list
// that FindFieldSetting searches in memory and UpdateFieldSettings writes back by autoid.
// StoreFieldSettings deletes and reinserts the rows instead, so a list loaded before it must be
// loaded again before it goes to UpdateFieldSettings.
QList<FieldSetting> LoadFieldSettings(Tdm& db, const QString& operatorName, const QString& screen) {
    QList<FieldSetting> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT autoid, BEN, BCH, cd, chk, xh FROM JC_FIELDSMC "
                                          "WHERE czy = ? AND fname = ? ORDER BY xh, autoid"),
                           {operatorName, screen});
    while (q.next()) {
        FieldSetting s;
        s.autoid = q.value(0).toLongLong();
        s.field = q.value(1).toString();
        s.title = q.value(2).toString();
        s.width = q.value(3).toInt();
        s.visible = q.value(4).toInt() != 0;
        s.position = q.value(5).toInt();
        out << s;
    }
    return out;
}

std::optional<FieldSetting> FindFieldSetting(const QList<FieldSetting>& settings, const QString& field) {
    for (const FieldSetting& s : settings)
        if (s.field.compare(field, Qt::CaseInsensitive) == 0) return s;
    return std::nullopt;
}

void StoreFieldSettings(Tdm& db, const QString& operatorName, const QString& screen,
                        const QList<FieldSetting>& columns) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM JC_FIELDSMC WHERE czy = ? AND fname = ?"), {operatorName, screen});
    TJC_FIELDSMC r(db);
    for (int i = 0; i < columns.size(); ++i) {
        const FieldSetting& c = columns[i];
        // One record object serves the whole loop; CreateNew on each pass makes Save insert
        // another row instead of changing the one just written.
        r.CreateNew();
        r.czy = operatorName;
        r.fname = screen;
        r.BEN = c.field;
        r.BCH = c.title;
        r.cd = c.width;
        r.chk = c.visible;
        // The loop index is stored and c.position is ignored, so callers must pass the columns
        // already in display order.
        r.xh = i;
        r.gd = 0;
        r.Save();
    }
    tx.commit();
}

int UpdateFieldSettings(Tdm& db, const QList<FieldSetting>& rows) {
    Transaction tx(db);
    int written = 0;
    TJC_FIELDSMC r(db);
    for (const FieldSetting& s : rows) {
        r.Load(s.autoid);
        // A row deleted since the list was loaded is passed over and not counted.
        if (!r.found()) continue;
        // Only these three values are compared, so a changed field or position alone writes
        // nothing.
        if (r.BCH.get() == s.title && r.cd.get() == s.width && r.chk.get() == s.visible) continue;
        r.BCH = s.title;
        r.cd = s.width;
        r.chk = s.visible;
        r.Save();
        ++written;
    }
    tx.commit();
    return written;
}

} // namespace qmx
