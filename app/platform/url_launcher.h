#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

namespace qx {

// Opens an address in its default handler: browser, store application or
// mail client. The window layer registers the desktop implementation; until
// then nothing is opened and launch() answers false.
class UrlLauncher {
public:
    virtual ~UrlLauncher() = default;
    // True when a handler took the address.
    virtual QCoro::Task<bool> launch(QString address) = 0;
};

UrlLauncher &urlLauncher();
void setUrlLauncher(UrlLauncher *launcher); // not owned; nullptr restores the default

// Keeps every address it is given; answers `accept`.
class RecordingUrlLauncher final : public UrlLauncher {
public:
    bool accept = true;
    QCoro::Task<bool> launch(QString address) override
    {
        m_opened.append(address);
        co_return accept;
    }
    const QList<QString> &opened() const { return m_opened; }
    void clear() { m_opened.clear(); }

private:
    QList<QString> m_opened;
};

} // namespace qx
