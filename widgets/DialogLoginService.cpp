/*
 * Asks for the user name and password of a server catalogue in a modal dialog built on the stack.
 * The credentials come back only when OK is pressed; キャンセル gives nothing. The database name is
 * shown as selectable text, and the offered user name is filled in.
 */
#include "widgets/DialogLoginService.h"

#include "core/WindowFont.h"
#include "widgets/NamedWidget.h"
#include "widgets/TooltipBackground.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<LoginCredentials> DialogLoginService::askLogin(const QString& databaseName, const QString& userName)
{
    // The dialog has no parent window. CustomizeWindowHint with only the title hint leaves out the
    // other title-bar buttons, and WindowStaysOnTopHint keeps the dialog above other windows.
    QDialog dialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    dialog.setObjectName(QStringLiteral("FormLogin"));
    dialog.setWindowTitle(QStringLiteral("クイルムーア　ログイン"));
    dialog.setFont(meiryoUiFont(13));
    useTooltipBackground(&dialog);
    auto* database = new QLabel(databaseName, &dialog);
    // The name can be selected with the mouse for copying, but it cannot be edited.
    database->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* user = named(new QLineEdit(userName, &dialog), "EditUserName");
    auto* password = named(new QLineEdit(&dialog), "EditPassword");
    // Password echo mode masks the typed characters.
    password->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("データベース："), database);
    form->addRow(QStringLiteral("ユーザー名："), user);
    form->addRow(QStringLiteral("パスワード："), password);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("サーバーのカタログにログインしてください。"), &dialog));
    layout->addLayout(form);
    layout->addWidget(buttons);
    // After the layout is set, the focus goes to the password box when a user name was offered,
    // otherwise to the user-name box.
    dialog.setMinimumWidth(420);
    (userName.isEmpty() ? user : password)->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Both texts are returned as typed, empty ones included.
    return LoginCredentials{user->text(), password->text()};
}
