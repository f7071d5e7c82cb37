// Where print templates come from: the user's edited copies over the defaults shipped inside the
// program; the one place every print resolves its template.
#pragma once
#include "print/printtemplate.h"
#include <QString>

namespace qmx {

class TemplateStore {
public:
    // File extension of our templates (JSON text).
    static QString extension() { return QStringLiteral(".qpt"); }
    // The user's folder: ProgramDir() + "templates/". The defaults: the program's resources.
    TemplateStore();
    TemplateStore(const QString& userDir, const QString& defaultDir);

    // The template's plain name: "其他出库单.rmf" and "其他出库单.qpt" both give "其他出库单". A name
    // that could leave the folder (a path separator, "..", empty) raises qmx::Error.
    static QString baseName(const QString& name);

    QString userPath(const QString& name) const;
    QString defaultPath(const QString& name) const;
    bool hasUserCopy(const QString& name) const;
    bool hasDefault(const QString& name) const;

    // The user's copy when there is one, else the shipped default. Each call reads afresh, so
    // nothing from an earlier template carries over. Missing: qmx::Error "找不到打印模板“X”";
    // a malformed file: the template's own error message.
    PrintTemplate load(const QString& name) const;
    // Writes the user's copy (the template's name gives the file); raises qmx::Error when the
    // file cannot be written.
    void save(const PrintTemplate& t) const;
    // "恢复默认": drops the user's copy so the shipped default applies again. Without a default
    // raises qmx::Error, and the user's copy stays.
    void restoreDefault(const QString& name) const;

private:
    QString m_userDir;
    QString m_defaultDir;
};

} // namespace qmx
