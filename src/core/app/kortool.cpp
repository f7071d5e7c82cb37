// Tool service operations.
#include "app/kortool.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "platform/prompter.h"
#include "platform/tdm.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace qmx {

namespace {
// Borrowed pointer: nothing here deletes the tool, so its creator must keep it alive until
// setGTool(nullptr) or a replacement is installed.
TKORTOOL* g_toolPtr = nullptr;
// Empty until the folder is first set or asked for; ProgramDir() uses that to pick the default
// once.
QString g_programDir;
} // namespace

TKORTOOL& g_tool() {
    if (!g_toolPtr) throw Error(QStringLiteral("工具服务尚未创建"));
    return *g_toolPtr;
}
bool hasGTool() { return g_toolPtr != nullptr; }
void setGTool(TKORTOOL* tool) { g_toolPtr = tool; }

QSqlQuery TKORTOOL::OpenSql(const QString& sql, const QVariantList& params) { return m_db.query(sql, params); }

bool TKORTOOL::ExecSql(const QString& sql, const QVariantList& params) {
    if (sql.trimmed().isEmpty()) return false;
    try {
        m_db.exec(sql, params);
    } catch (const DbError& e) {
        // lastError() holds the message without its first three characters, while the rethrown
        // exception keeps the full text.
        m_lastError = e.message().mid(3);
        throw;
    }
    return true;
}

QDate TKORTOOL::ServerDate() {
    QVariant v = m_db.scalar(QStringLiteral("SELECT ") + m_db.dialect().serverDate());
    // The value may arrive as a date or as text; from text the first ten characters, yyyy-MM-dd,
    // are parsed and any time of day is dropped.
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

void TKORTOOL::MsgBox(const QString& text, const QString& caption) { prompter().message(text, caption); }

bool TKORTOOL::Confirm(const QString& text, int flag) {
    if (flag != 1) return false;
    return prompter().confirm(text, QStringLiteral("提示"));
}

void TKORTOOL::ShowWait(const QString& text) { prompter().showWait(text); }
void TKORTOOL::HideWait() { prompter().hideWait(); }

QString TKORTOOL::ToggleSort(const QString& field) {
    QString s = field + (m_sortToggle == 1 ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    // One toggle serves the whole tool, not each field: ToggleSort("a") followed by
    // ToggleSort("b") gives "a DESC" and then "b ASC".
    m_sortToggle = 1 - m_sortToggle;
    return s;
}

int TKORTOOL::LastWarehouse(DocType docType) {
    const int code = docTypeCode(docType);
    const DocTypeProfile* type = findDocType(code);
    // Orders go by date: DJRQ IS NULL sorts undated ones last, and ID breaks ties within a day.
    // Other types, including a code findDocType does not know, take the highest ID in dbjl.
    QVariant v = (type && type->family == TableFamily::Order)
        ? m_db.scalar(QStringLiteral("SELECT CKID FROM XS_DD WHERE djlx = ? ORDER BY (DJRQ IS NULL), DJRQ DESC, ID DESC LIMIT 1"), {code})
        : m_db.scalar(QStringLiteral("SELECT ckid FROM dbjl WHERE DJLX = ? ORDER BY ID DESC LIMIT 1"), {code});
    return v.isNull() ? 0 : v.toInt();
}

int TKORTOOL::WarehouseByName(const QString& name) {
    if (name.isEmpty()) return 0;
    // If several warehouses share the name, the lowest id wins, so the answer stays stable.
    QVariant v = m_db.scalar(QStringLiteral("SELECT id FROM JC_CKINFO WHERE ck_mc = ? ORDER BY id LIMIT 1"), {name});
    return v.isNull() ? 0 : v.toInt();
}

QString ExecutableDir() {
    // applicationDirPath() needs an application object; before one exists the current directory
    // stands in.
    return QDir(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath()).absolutePath();
}

QString UserDataDir() { return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).absolutePath(); }

bool IsPortableInstall(const QString& exeDir) {
    const QString flag =
        IniRead(QStringLiteral("paths"), QStringLiteral("portable"), QDir(exeDir).filePath(QStringLiteral("sysfile.ini")))
            .trimmed()
            .toLower();
    return flag == u"true" || flag == u"1" || flag == u"yes";
}

ProgramDirChoice ChooseProgramDir(const QString& home, const QString& exeDir, const QString& userDir) {
    if (!home.isEmpty()) return {QDir(home).absolutePath(), QString()};
    if (IsPortableInstall(exeDir)) return {QDir(exeDir).absolutePath(), QString()};
    return {QDir(userDir).absolutePath(), QDir(exeDir).absolutePath()};
}

QString ProgramDir() {
    if (g_programDir.isEmpty()) setProgramDir(ChooseProgramDir(QString(), ExecutableDir(), UserDataDir()).dir);
    // absolutePath() leaves off the trailing slash except for the root folder, hence the check
    // before adding one.
    return g_programDir.endsWith(u'/') ? g_programDir : g_programDir + u'/';
}

void setProgramDir(const QString& dir) {
    QDir().mkpath(dir);
    g_programDir = QDir(dir).absolutePath();
}

QString SysFile() { return ProgramDir() + QStringLiteral("sysfile.ini"); }

QDate EmptyDate() { return QDate(1905, 1, 1); }
bool IsEmptyDate(const QDate& d) { return !d.isValid() || d.year() == 1899 || d.year() == 1905; }
QVariant DateParam(const QDate& d) {
    // A null QString variant is bound as SQL NULL, so the empty date never reaches the database as
    // 1905-01-01.
    if (IsEmptyDate(d)) return QVariant(QMetaType::fromType<QString>());
    return d.toString(Qt::ISODate);
}
int YearOf(const QDate& d) { return d.year(); }
int MonthOf(const QDate& d) { return d.month(); }
int CurrentYear() { return QDate::currentDate().year(); }
QDate MonthStart(int year, int month) { return QDate(year, month, 1); }
QDate MonthStartOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QString DateCode(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

QString WeekdayName(const QDate& d) {
    static const char* names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // dayOfWeek() is 0 for an invalid date, which would index before the array; valid days run
    // from 1 (Monday) to 7.
    if (!d.isValid()) return {};
    return QString::fromUtf8(names[d.dayOfWeek() - 1]);
}

QString BackupFileName(const QString& database, const QDateTime& t) {
    return database + t.toString(QStringLiteral("-yyyyMMdd-HHmmss"));
}

QString ZeroPad(const QString& text, int width) {
    // Text longer than width is kept whole. Blanks already inside the text become zeros too, not
    // just the padding: "7" with width 3 gives "007".
    QString s = text.rightJustified(width, u' ');
    s.replace(u' ', u'0');
    return s;
}

Decimal RoundTo(const QString& format, Decimal value) {
    int point = format.indexOf(u'.');
    // Every character after the point counts as a decimal place: "0.00" gives 4 - 1 - 1 = 2, and
    // "0" gives 0.
    int places = point < 0 ? 0 : int(format.size() - point - 1);
    return value.rounded(places);
}

QString BoolText(bool flag) { return flag ? QStringLiteral("1") : QStringLiteral("0"); }

QString TextBefore(const QString& text, const QString& marker) {
    int i = text.indexOf(marker);
    return i < 0 ? QString() : text.left(i);
}

QString FormBaseName(const QString& name) {
    for (int n = 1; n <= 10; ++n) {
        int i = name.indexOf(u'_' + QString::number(n));
        if (i >= 0) return name.left(i);
    }
    return name;
}

QString RecPosText(int row, int count) {
    if (count <= 0) return {};
    return QStringLiteral("当前数据：【%1/%2】").arg(row).arg(count);
}

// Walks the digits from the right, pairing position 0 with 分, 1 with 角, 2 with 元 and so on, then
// repairs the joined text. 1050.30 becomes digits 105030, then 壹仟零伍拾 plus 元 plus 零叁角 plus 整, and
// finally 壹仟零伍拾元叁角整.
QString AmountInWords(Decimal amount) {
    if (amount < Decimal(0)) throw Error(QStringLiteral("金额不能为负数"));
    static const QString digitsCn = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QString units = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟");
    // Digits of the amount written with two decimals, point removed.
    QString digits = amount.toString(2).remove(u'.');
    // Fourteen units allow twelve integer digits and two decimals, so 999999999999.99 is the
    // largest amount.
    if (digits.size() > units.size()) throw Error(QStringLiteral("金额太大，无法转换为大写"));
    const int n = int(digits.size());
    // Positions past the leading digit give -1 rather than 0, so that digit never gets a 零 in
    // front.
    auto digitAt = [&](int pos) { return pos < n ? digits[n - 1 - pos].digitValue() : -1; };

    QString integerPart, fractionPart;
    for (int pos = 0; pos < n; ++pos) {
        const int d = digitAt(pos);
        QString piece;
        if (d == 0) {
            if (pos == 6 || pos == 10) piece = units[pos]; // 万 and 亿 keep their unit
        } else {
            piece = QString(digitsCn[d]) + units[pos];
            // 零 is written by the nonzero digit to the right of a gap, so a run of zeros yields a
            // single 零 and trailing zeros yield none.
            if (digitAt(pos + 1) == 0) piece.prepend(u'零');
        }
        if (pos < 2) fractionPart.prepend(piece);
        else if (pos == 2 && d == 0) continue; // 元 comes back below
        else integerPart.prepend(piece);
    }
    QString s = integerPart;
    // A zero in the units place wrote no 元 in the loop, so it is added here: 10.00 gives 壹拾元整.
    if (digitAt(2) == 0) s += u'元';
    s += fractionPart;
    if (digitAt(0) == 0) s += u'整';
    // When the whole 万 group is zero its unit still follows 亿: 100000000.00 first reads 壹亿万元整.
    s.replace(QStringLiteral("亿万"), QStringLiteral("亿"));
    static const QRegularExpression yuanZero(QStringLiteral("元零(.)角"));
    // Drops the 零 only before a 角 digit; 1.05 has none and stays 壹元零伍分.
    s.replace(yuanZero, QStringLiteral("元\\1角"));
    // Below one yuan the text starts with the added 元, perhaps followed by 零: 0.05 goes from 元零伍分
    // to 伍分. 元 must go first, or the 零 would not be at the start.
    if (s.startsWith(u'元')) s.remove(0, 1);
    if (s.startsWith(u'零')) s.remove(0, 1);
    return s;
}

} // namespace qmx
