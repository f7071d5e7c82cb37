// Login (用户登陆) and the operator's own password change (操作员密码更改), without windows.
#pragma once
#include "app/kh_yhyinfo.h"
#include <QStringList>
#include <memory>

namespace qmx {

// Names offered by the login window: operators who may log in, ordered by the administrator
// flag and then number (administrators last). `preselected` is the row to select at first:
// the second one when there are two or more names, else -1 (none).
struct LoginList {
    QStringList names;
    int preselected = -1;
};
LoginList LoginNames(Tdm& db);

// Result of a login attempt: the loaded operator (rights included), or the refusal to show
// with prompter().message(message, caption). An empty caption means a plain message.
struct LoginResult {
    std::unique_ptr<Tkh_yhyinfo> czy;
    QString message;
    QString caption;
    bool ok() const { return czy != nullptr; }
};
// A name that is not in LoginNames(): "输入的用户名不存在,请重新输入" (plain).
// A wrong password: "密码不正确，请重新录入!!!" with caption "提示".
// A name that several operators who may log in share: "用户名有重复,请管理员更正后再登录" with
// caption "提示", whatever the password (saving refuses such names, older data may hold them).
// No limit on attempts. On success the caller installs the operator: setGCzy(std::move(r.czy)).
LoginResult Login(Tdm& db, const QString& name, const QString& password);

// "保存" of the password window for the operator (normally g_czy()): the old password must
// match the stored one ("原密码输入有误"), the new one must equal the confirmation as typed
// ("现密码与确认密码不一致!!!"); then name and new password are set on the operator and saved in
// one transaction (refused with "此记录已经不存在" when his row was deleted meanwhile). Returns
// the refusal text (shown with caption "提示"), or empty when saved.
// A failed save rolls back, reloads the operator and raises the error (qmx::Error).
QString ChangePassword(Tdm& db, Tkh_yhyinfo& czy, const QString& name, const QString& oldPassword,
                       const QString& newPassword, const QString& confirmPassword);

} // namespace qmx
