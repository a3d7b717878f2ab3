#pragma once

#include <QCoroTask>
#include <QList>
#include <QRect>
#include <QString>

namespace qx {

// What the share sheet reports after it closed.
struct ShareResult {
    enum class Status { success, dismissed, unavailable };
    Status status = Status::unavailable;
    QString target; // where the text went, when status is success
};

// The status's name as the share service gives it: "success" ...
QString shareStatusName(ShareResult::Status status);

// The platform's share sheet: shares a text with a subject, anchored to a
// screen rectangle. The desktop implementation lives in the window layer and
// is registered there; until then every share is unavailable.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual QCoro::Task<ShareResult> share(QString text, QString subject, QRect origin) = 0;
};

ShareSheet &shareSheet();
void setShareSheet(ShareSheet *sheet); // not owned; nullptr restores the default

// Keeps every share and answers `result`.
class RecordingShareSheet final : public ShareSheet {
public:
    struct Share {
        QString text;
        QString subject;
        QRect origin;
    };
    ShareResult result{ShareResult::Status::success, QStringLiteral("clipboard")};
    QCoro::Task<ShareResult> share(QString text, QString subject, QRect origin) override
    {
        m_shares.append({text, subject, origin});
        co_return result;
    }
    const QList<Share> &shares() const { return m_shares; }

private:
    QList<Share> m_shares;
};

} // namespace qx
