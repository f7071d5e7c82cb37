// Per-operator grid column settings (字段设置) stored in JC_FIELDSMC: read, replace and edit.
#pragma once
#include <QList>
#include <QString>
#include <optional>

namespace qmx {

class Tdm;

// One grid column as stored for an operator and a screen.
struct FieldSetting {
    qint64 autoid = 0;    // row key; 0 for a setting not stored yet
    QString field;        // BEN: the query field bound to the column
    QString title;        // BCH
    int width = 0;        // cd, pixels
    bool visible = true;  // chk
    int position = 0;     // xh, from 0
};

// The operator's rows for the screen in column order (xh, then autoid).
QList<FieldSetting> LoadFieldSettings(Tdm& db, const QString& operatorName, const QString& screen);

// The row for one field, if the operator has one for the screen (field names compare without
// regard to case, as the databases fold them).
std::optional<FieldSetting> FindFieldSetting(const QList<FieldSetting>& settings, const QString& field);

// Replaces the operator's rows for the screen by one row per column, positions numbered in list
// order, written through TJC_FIELDSMC. Runs in one transaction (joins the caller's when there is
// one), so a failure never leaves the screen half-written.
void StoreFieldSettings(Tdm& db, const QString& operatorName, const QString& screen,
                        const QList<FieldSetting>& columns);

// Writes title, width and visibility of stored rows (by autoid) whose values differ from the
// database, all in one transaction. Returns the number of rows written.
int UpdateFieldSettings(Tdm& db, const QList<FieldSetting>& rows);

// --- screens and templates (表单字段定义) ---
// The operator name whose rows for a screen are the template other operators' rows are copied
// from ("管理员").
QString FieldTemplateOperator();

// A screen that offers field settings (SYS_BDINFO): its name (BDBH, as fname) and display name.
struct FieldScreen {
    QString screen;
    QString caption;
};
// Every screen in its order (xh, then autoid).
QList<FieldScreen> FieldScreens(Tdm& db);

// Registers a screen from its declared columns: its SYS_BDINFO row and the template rows, each
// only when missing, in one transaction under a lock so that two workstations opening the screen
// for the first time write them once. Nothing on a read-only connection.
void SeedFieldScreen(Tdm& db, const QString& screen, const QString& caption, const QList<FieldSetting>& columns);

// Gives the operator a copy of the screen's template rows when he has none (never for the
// template operator himself). True when rows were copied.
bool CopyFieldTemplate(Tdm& db, const QString& operatorName, const QString& screen);
// 从新获取字段: replaces the operator's rows for the screen by a fresh copy of the template, in one
// transaction. Does nothing for the template operator.
void RefetchFieldSettings(Tdm& db, const QString& operatorName, const QString& screen);

} // namespace qmx
