// Login and password change.
#include "app/login.h"
#include "app/password.h"
#include "platform/errors.h"
#include "platform/tdm.h"
#include "records/saverecord.h"

namespace qmx {

LoginList LoginNames(Tdm& db) {
    LoginList list;
    QSqlQuery q = db.query(QStringLiteral("SELECT kh_xm, kh_no FROM kh_yhyinfo WHERE kh_isczy = 1 "
                                          "ORDER BY coalesce(kh_isgly, 0), kh_no, autoid"));
    while (q.next()) list.names << q.value(0).toString();
    if (list.names.size() >= 2) list.preselected = 1;
    return list;
}

LoginResult Login(Tdm& db, const QString& name, const QString& password) {
    LoginResult r;
    if (!LoginNames(db).names.contains(name)) {
        r.message = QStringLiteral("输入的用户名不存在,请重新输入");
        return r;
    }
    // The name must lead to one operator; two of one name (left from before names were kept
    // unique) are refused rather than guessed between.
    QList<QPair<int, QString>> found;
    QSqlQuery q = db.query(QStringLiteral("SELECT autoid, kh_ps FROM kh_yhyinfo "
                                          "WHERE kh_xm = ? AND kh_isczy = 1 ORDER BY autoid"), {name});
    while (q.next()) found.append({q.value(0).toInt(), q.value(1).isNull() ? QString() : q.value(1).toString()});
    if (found.size() > 1) {
        r.message = QStringLiteral("用户名有重复,请管理员更正后再登录");
        r.caption = QStringLiteral("提示");
        return r;
    }
    if (found.size() == 1 && VerifyPassword(found[0].second, password)) {
        r.czy = std::make_unique<Tkh_yhyinfo>(db);
        r.czy->Load(found[0].first);
        if (r.czy->found()) return r;
        r.czy.reset();
    }
    r.message = QStringLiteral("密码不正确，请重新录入!!!");
    r.caption = QStringLiteral("提示");
    return r;
}

QString ChangePassword(Tdm& db, Tkh_yhyinfo& czy, const QString& name, const QString& oldPassword,
                       const QString& newPassword, const QString& confirmPassword) {
    if (!czy.CheckPassword(oldPassword)) return QStringLiteral("原密码输入有误");
    if (newPassword != confirmPassword) return QStringLiteral("现密码与确认密码不一致!!!");
    try {
        czy.kh_xm = name;
        czy.SetPassword(newPassword);
        // Refused when another workstation deleted the operator meanwhile.
        saveRecord(db, czy);
    } catch (const Error&) {
        // The record keeps what is stored, not what failed to save.
        try { czy.Reload(Tkh_yhyinfo::ReloadMode::FromDatabase); } catch (const Error&) {}
        throw;
    }
    return {};
}

} // namespace qmx
