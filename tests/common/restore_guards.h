#pragma once

// Guards that put process-wide state back when a fixture goes, so that no
// test leaves the next one a changed world. Declare them as a fixture's
// first members: they are destroyed last, after the model that reads them.
#include "model/app_globals.h"
#include "model/flavours.h"
#include "platform/seams.h"

#include <utility>

namespace qx::test {

// Restores one value to what it was when the guard was made.
template <typename T> class Restore {
public:
    explicit Restore(T &value)
        : m_value(value)
        , m_saved(value)
    {
    }
    ~Restore() { m_value = std::move(m_saved); }
    Restore(const Restore &) = delete;
    Restore &operator=(const Restore &) = delete;

private:
    T &m_value;
    T m_saved;
};

// The values of globals(): package information, network type, flags.
struct GlobalsRestore {
    Restore<AppGlobals> saved{globals()};
};

// Every seam back to the real thing.
struct SeamsReset {
    SeamsReset() = default;
    SeamsReset(const SeamsReset &) = delete;
    SeamsReset &operator=(const SeamsReset &) = delete;
    ~SeamsReset()
    {
        seams::setPlatform(std::nullopt);
        seams::setClock({});
        seams::setCommandRunner(nullptr);
        seams::setTempDir({});
        seams::setHostsFile({});
        seams::setBuildSettings(std::nullopt);
        seams::setInjectedReadError({});
        seams::setAppDirName({});
    }
};

// Back to the default flavour (names and folders) when the fixture goes.
struct FlavourReset {
    FlavourReset() = default;
    FlavourReset(const FlavourReset &) = delete;
    FlavourReset &operator=(const FlavourReset &) = delete;
    ~FlavourReset() { installFlavour(QString::fromLatin1(kDefaultApplicationId)); }
};

} // namespace qx::test
