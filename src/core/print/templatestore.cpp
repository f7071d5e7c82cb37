// Where print templates come from: user copies, shipped defaults, restore.
#include "print/templatestore.h"
#include "app/kortool.h"
#include "platform/errors.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qmx {

namespace {

// Finds, loads, saves and resets print templates by plain name, looking in the user folder before
// the shipped defaults. File paths come from userPath and defaultPath, which pass the name through
// baseName, so an invalid name raises an error before a file is touched. Nothing is cached between
// calls.
QString withSlash(const QString& dir) { return dir.endsWith(u'/') ? dir : dir + u'/'; }

QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw Error(QStringLiteral("无法读取打印模板：") + path);
    return f.readAll();
}

} // namespace

TemplateStore::TemplateStore()
    : TemplateStore(ProgramDir() + QStringLiteral("templates/"), QStringLiteral(":/templates/")) {}

TemplateStore::TemplateStore(const QString& userDir, const QString& defaultDir)
    : m_userDir(withSlash(userDir)), m_defaultDir(withSlash(defaultDir)) {}

QString TemplateStore::baseName(const QString& name) {
    QString n = name.trimmed();
    // Each extension is tried once, in this order, so "a.qpt.rmf" loses both and gives "a".
    for (const QString& ext : {QStringLiteral(".rmf"), extension()})
        if (n.endsWith(ext, Qt::CaseInsensitive)) n.chop(ext.size());
    // Checked once the extension is off, so ".qpt" alone counts as empty.
    if (n.isEmpty() || n.contains(u'/') || n.contains(u'\\') || n.startsWith(u'.') || n.contains(u'\0'))
        throw Error(QStringLiteral("打印模板名称无效：") + name);
    return n;
}

QString TemplateStore::userPath(const QString& name) const { return m_userDir + baseName(name) + extension(); }
QString TemplateStore::defaultPath(const QString& name) const { return m_defaultDir + baseName(name) + extension(); }
bool TemplateStore::hasUserCopy(const QString& name) const { return QFileInfo::exists(userPath(name)); }
bool TemplateStore::hasDefault(const QString& name) const { return QFileInfo::exists(defaultPath(name)); }

PrintTemplate TemplateStore::load(const QString& name) const {
    const QString base = baseName(name);
    QString path = userPath(base);
    // Only a missing user copy leads to the default; a malformed one raises its own error.
    if (!QFileInfo::exists(path)) path = defaultPath(base);
    if (!QFileInfo::exists(path)) throw Error(QStringLiteral("找不到打印模板“%1”").arg(base));
    return PrintTemplate::fromJson(readFile(path), base);
}

void TemplateStore::save(const PrintTemplate& t) const {
    const QString path = userPath(t.name);
    QDir().mkpath(m_userDir);
    // QSaveFile replaces the target only at commit(), so a failed save leaves the earlier copy as
    // it was.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(t.toJson()) < 0 || !f.commit())
        throw Error(QStringLiteral("无法保存打印模板：") + path);
}

void TemplateStore::restoreDefault(const QString& name) const {
    const QString base = baseName(name);
    if (!hasDefault(base)) throw Error(QStringLiteral("打印模板“%1”没有默认格式").arg(base));
    const QString path = userPath(base);
    // Without a user copy there is nothing to remove, and the call succeeds.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw Error(QStringLiteral("无法删除打印模板：") + path);
}

} // namespace qmx
