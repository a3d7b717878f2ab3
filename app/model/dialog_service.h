#pragma once

#include <QCoroTask>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace qx {

class AuthSheet;
class DeleteAccountDialog;

// The notice bar: a floating bar 260 wide, 8 inner margin left and right,
// corners of radius 10, shown 2.5 s, one line and a "Message" action that
// only closes it.
inline constexpr int kNoticeWidth = 260;
inline constexpr int kNoticeMargin = 8;
inline constexpr int kNoticeRadius = 10;
inline constexpr int kNoticeShowMs = 2500;

// A one-line text-input dialog. The dialog keeps itself open while the text
// does not match `pattern`, showing `invalidText` under the field.
struct TextInputRequest {
    QString title;
    QString message;
    QString hint;
    QString pattern;     // empty: every text is accepted
    QString invalidText; // shown while the text does not match
    QString okLabel;
    QString cancelLabel;
    bool systemStyle = false; // iOS and macOS: the system's dialog look
    quint32 buttonColour = 0; // ARGB of the text buttons; 0 for the theme's

    bool accepts(const QString &text) const
    {
        return pattern.isEmpty() || QRegularExpression(pattern).match(text).hasMatch();
    }
};

// What the account and engagement operations ask of the screens: bars,
// the text-input dialog and the account dialogs (alerts go through
// alertService() of the tunnel reactions). The window layer registers its
// implementation; the default one shows nothing, logs, and answers every
// question with "cancelled".
class DialogService {
public:
    virtual ~DialogService() = default;

    // The notice bar: one line with a "Message" action, 2.5 s.
    virtual void showNotice(const QString &text) = 0;
    // A plain message bar; lines separated by "\n".
    virtual void showMessageBar(const QString &text) = 0;
    // The accepted text; nothing when cancelled.
    virtual QCoro::Task<std::optional<QString>> textInput(TextInputRequest request) = 0;
    // Shows the sign-in sheet bound to `sheet`; done when it is closed (the
    // sheet emits closeRequested() when it wants to close itself).
    virtual QCoro::Task<> openAuthSheet(AuthSheet *sheet) = 0;
    // Shows the account deletion dialog bound to `dialog`; done when closed.
    virtual QCoro::Task<> openDeleteAccountDialog(DeleteAccountDialog *dialog) = 0;
};

DialogService &dialogService();
void setDialogService(DialogService *service); // not owned; nullptr restores the default

} // namespace qx
