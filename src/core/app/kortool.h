// Tool service (TKORTOOL): statements, messages, the configuration file, dates and small
// text helpers shared by every screen and record. g_tool is the process-wide instance.
#pragma once
#include "platform/decimal.h"
#include "stock/doctype.h"
#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace qmx {

class Tdm;

class TKORTOOL {
public:
    explicit TKORTOOL(Tdm& db) : m_db(db) {}

    // --- statements (values always bound) ---
    // Runs a query and returns it positioned before the first row. Raises DbError.
    QSqlQuery OpenSql(const QString& sql, const QVariantList& params = {});
    // A text of blanks returns false and sends nothing. Otherwise runs it and returns true;
    // a database error is remembered in lastError() and raised as DbError.
    bool ExecSql(const QString& sql, const QVariantList& params = {});
    const QString& lastError() const { return m_lastError; }
    // Today on the database server, without time of day.
    QDate ServerDate();

    // --- messages (through the installed Prompter) ---
    void MsgBox(const QString& text, const QString& caption = QStringLiteral("提示"));
    // Flag 1: Yes/No question, true for Yes. Any other flag: shows nothing, returns false.
    bool Confirm(const QString& text, int flag = 1);
    void ShowWait(const QString& text);
    void HideWait();

    // --- grid helpers without widgets ---
    // "field DESC" on the first call, then "field ASC", alternating.
    QString ToggleSort(const QString& field);

    // --- warehouses ---
    // Warehouse of the latest document of this type (orders from XS_DD); 0 when none.
    int LastWarehouse(DocType docType);
    // Key of the warehouse with this name; 0 for an empty or unknown name.
    int WarehouseByName(const QString& name);

    Tdm& db() const { return m_db; }

private:
    Tdm& m_db;
    QString m_lastError;
    int m_sortToggle = 0;
};

// The process-wide tool service; set at start-up.
TKORTOOL& g_tool();
bool hasGTool();
void setGTool(TKORTOOL* tool);

// --- files ---
// Folder of the program's own files (sysfile.ini, the SQLite database, templates, layouts,
// backup), with a trailing separator: what setProgramDir chose, else the default of
// ChooseProgramDir. Never the build folder unless a portable install asks for it.
QString ProgramDir();
void setProgramDir(const QString& dir); // start-up (--home) and tests
QString SysFile(); // ProgramDir() + "sysfile.ini"

// The executable's folder, and the per-user data folder (QStandardPaths::AppDataLocation, e.g.
// ~/.local/share/QMX ERP); both absolute, without a trailing separator.
QString ExecutableDir();
QString UserDataDir();
// A portable install keeps its files beside the executable: the sysfile.ini there holds
// [paths] portable=true (or 1, yes).
bool IsPortableInstall(const QString& exeDir);
// The program folder: home when given (--home); the executable's folder for a portable install;
// otherwise the per-user data folder, with oldDir = the executable's folder, where earlier
// versions kept the files (see MoveOldProgramFiles).
struct ProgramDirChoice {
    QString dir;
    QString oldDir; // empty: nothing to look for
};
ProgramDirChoice ChooseProgramDir(const QString& home, const QString& exeDir, const QString& userDir);

// --- dates ---
QDate EmptyDate();                 // 1905-01-01, "not set" on screens
bool IsEmptyDate(const QDate& d);  // invalid, year 1899 or 1905
QVariant DateParam(const QDate& d); // bound value: NULL for an empty date, else ISO text
int YearOf(const QDate& d);
int MonthOf(const QDate& d);
int CurrentYear();
QDate MonthStart(int year, int month);
QDate MonthStartOf(const QDate& d);
QString DateCode(const QDate& d);  // "yyyyMMdd"
QString WeekdayName(const QDate& d);
// Backup file name: the database's name, "-yyyyMMdd-HHmmss" (zero-padded, so that names sort
// by time and two dates never give the same name).
QString BackupFileName(const QString& database, const QDateTime& t);

// --- texts and numbers ---
QString ZeroPad(const QString& text, int width);
// Rounds like the display format does, e.g. RoundTo("0.00", x): half away from zero.
Decimal RoundTo(const QString& format, Decimal value);
QString BoolText(bool flag);
QString TextBefore(const QString& text, const QString& marker);
// Name without an instance suffix "_1" .. "_10".
QString FormBaseName(const QString& name);
// Chinese financial capitals ("大写金额"); a negative amount raises qmx::Error.
QString AmountInWords(Decimal amount);
// "当前数据：【row/count】"; empty for an empty list.
QString RecPosText(int row, int count);

} // namespace qmx
