// Grid column settings in JC_FIELDSMC and the screens offering them (SYS_BDINFO), always through
// bound values; rows are written through the TJC_FIELDSMC record, templates copied set-based.
#include "app/fieldsettings.h"
#include "app/jc_fieldsmc.h"
#include "platform/tdm.h"
#include "platform/transaction.h"
#include <QSqlRecord>

namespace qmx {

// Rows sharing the same xh are ordered by autoid, which keeps the column order stable between
// loads.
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
        // A NULL chk reads as 0, so the column is hidden.
        s.visible = q.value(4).toInt() != 0;
        s.position = q.value(5).toInt();
        out << s;
    }
    return out;
}

// The first match in list order wins if a field occurs twice.
std::optional<FieldSetting> FindFieldSetting(const QList<FieldSetting>& settings, const QString& field) {
    for (const FieldSetting& s : settings)
        if (s.field.compare(field, Qt::CaseInsensitive) == 0) return s;
    return std::nullopt;
}

// Rows are deleted and inserted anew, so they get new keys and an autoid loaded earlier no longer
// finds its row. An empty column list just clears the screen's rows.
void StoreFieldSettings(Tdm& db, const QString& operatorName, const QString& screen,
                        const QList<FieldSetting>& columns) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM JC_FIELDSMC WHERE czy = ? AND fname = ?"), {operatorName, screen});
    TJC_FIELDSMC r(db);
    for (int i = 0; i < columns.size(); ++i) {
        const FieldSetting& c = columns[i];
        // One record object serves all columns; without a fresh start in each round, Save would
        // work on the row written before.
        r.CreateNew();
        r.czy = operatorName;
        r.fname = screen;
        r.BEN = c.field;
        r.BCH = c.title;
        r.cd = c.width;
        r.chk = c.visible;
        // The list index counts, not c.position: a setting with position 7 that stands second is
        // stored with xh 1.
        r.xh = i;
        r.gd = 0;
        r.Save();
    }
    tx.commit();
}

// Changes to field or position in the passed settings are not written. Of three rows, one deleted
// meanwhile and one unchanged, only the third is saved and the result is 1.
int UpdateFieldSettings(Tdm& db, const QList<FieldSetting>& rows) {
    Transaction tx(db);
    int written = 0;
    TJC_FIELDSMC r(db);
    for (const FieldSetting& s : rows) {
        r.Load(s.autoid);
        // The row may have been replaced since it was read, as StoreFieldSettings and
        // RefetchFieldSettings do; it is skipped and not counted.
        if (!r.found()) continue;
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

QString FieldTemplateOperator() { return QStringLiteral("管理员"); }

QList<FieldScreen> FieldScreens(Tdm& db) {
    QList<FieldScreen> out;
    QSqlQuery q = db.query(QStringLiteral("SELECT BDBH, BDMC FROM SYS_BDINFO ORDER BY xh, autoid"));
    while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
    return out;
}

void SeedFieldScreen(Tdm& db, const QString& screen, const QString& caption, const QList<FieldSetting>& columns) {
    if (db.readOnly() || screen.isEmpty()) return;
    const QString tmpl = FieldTemplateOperator();
    // One look when everything is there already, as it is after the screen's first opening.
    const auto missing = [&] {
        QSqlQuery q = db.query(QStringLiteral("SELECT (SELECT count(*) FROM SYS_BDINFO WHERE BDBH = ?), "
                                              "(SELECT count(*) FROM JC_FIELDSMC WHERE czy = ? AND fname = ?)"),
                               {screen, tmpl, screen});
        q.next();
        // Without declared columns the template never counts as missing; otherwise every opening
        // of such a screen would take the lock for nothing.
        const std::pair<bool, bool> out{q.value(0).toInt() == 0, q.value(1).toInt() == 0 && !columns.isEmpty()};
        q.finish();
        return out;
    };
    if (missing() == std::pair<bool, bool>{false, false}) return;
    Transaction tx(db);
    // The look is repeated under the lock, since another workstation may have written the rows
    // after the first one. The lock name is shared by all screens because the new xh is the
    // maximum of the whole table plus one, and two screens registered at once could draw the same
    // number.
    db.lockName(QStringLiteral("SYS_BDINFO"));
    const auto [noScreen, noTemplate] = missing();
    if (noScreen)
        db.exec(QStringLiteral("INSERT INTO SYS_BDINFO (BDBH, BDMC, xh) "
                               "SELECT ?, ?, coalesce(max(xh), 0) + 1 FROM SYS_BDINFO"),
                {screen, caption.left(50)});
    // Its own transaction joins this one, so the screen row and the template are committed
    // together below.
    if (noTemplate) StoreFieldSettings(db, tmpl, screen, columns);
    tx.commit();
}

namespace {
// Inside the caller's transaction.
void copyTemplate(Tdm& db, const QString& operatorName, const QString& screen) {
    // Everything but the operator name is taken over from the template; autoid is left out, so the
    // copies get their own keys.
    db.exec(QStringLiteral("INSERT INTO JC_FIELDSMC (czy, BEN, BCH, cd, fname, gd, chk, xh) "
                           "SELECT ?, BEN, BCH, cd, fname, gd, chk, xh FROM JC_FIELDSMC WHERE czy = ? AND fname = ? "
                           "ORDER BY xh, autoid"),
            {operatorName, FieldTemplateOperator(), screen});
}
} // namespace

bool CopyFieldTemplate(Tdm& db, const QString& operatorName, const QString& screen) {
    if (operatorName == FieldTemplateOperator()) return false;
    Transaction tx(db);
    // The lock is per operator and shared with RefetchFieldSettings. It keeps two windows from
    // both finding no rows and both inserting a copy.
    db.lockName(QStringLiteral("JC_FIELDSMC:") + operatorName);
    const bool has =
        db.scalar(QStringLiteral("SELECT 1 FROM JC_FIELDSMC WHERE czy = ? AND fname = ?"), {operatorName, screen}).isValid();
    if (!has) copyTemplate(db, operatorName, screen);
    tx.commit();
    return !has;
}

void RefetchFieldSettings(Tdm& db, const QString& operatorName, const QString& screen) {
    // Essential here: for the template operator the delete below would remove the template itself
    // and leave nothing to copy.
    if (operatorName == FieldTemplateOperator()) return;
    Transaction tx(db);
    db.lockName(QStringLiteral("JC_FIELDSMC:") + operatorName);
    // The operator's own widths, titles and order are lost with these rows. Delete and copy share
    // one transaction, so a failed copy brings them back.
    db.exec(QStringLiteral("DELETE FROM JC_FIELDSMC WHERE czy = ? AND fname = ?"), {operatorName, screen});
    copyTemplate(db, operatorName, screen);
    tx.commit();
}

} // namespace qmx
