// The device record: what the service knows the installation by.
#include "device_info.h"

#include "app_globals.h"
#include "display_helpers.h"
#include "logger/logger.h"
#include "platform/device_information.h"
#include "platform/seams.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

namespace qx {

namespace {
constexpr qint64 kBytesPerMiB = 1048576;
constexpr qint64 kBytesPerKiB = 1024;
// The word stands among the CPU flags that an x86 Linux kernel lists for a guest, so the command
// prints lines on a virtual machine and none where the flag is missing.
constexpr auto kHypervisorCommand = "cat /proc/cpuinfo | grep hypervisor";
// Half of a 32-byte SHA-256 digest; 16 bytes print as the 32 hex digits of a machine id.
constexpr int kMachineIdBytes = 16;

QString osNameOf(OsPlatform p) { return platformName(p); }

// Returns the first letter alone, not the whole name capitalised: "android" gives "A". An empty
// name stays empty.
QString firstLetterUpper(const QString &name) { return name.left(1).toUpper(); }

// Argument lists are built outside the coroutines: g++ 12 cannot keep a
// braced list alive across a co_await.
QStringList shellArguments(const char *command) { return {QStringLiteral("-c"), QLatin1String(command)}; }

// The platform-specific values laid over the common starting values.
QCoro::Task<> overlayLinux(QJsonObject &rec, const DeviceFacts &f)
{
    const auto &os = f.linuxInfo.osRelease;
    // The kernel version, which the common values hold under platformsdkver, moves here;
    // platformsdkver takes the distribution's version instead.
    rec[QStringLiteral("platformversion")] = f.kernelVersion;
    rec[QStringLiteral("brand")] = os.value(QStringLiteral("ID"));
    rec[QStringLiteral("platformsdkver")] = os.value(QStringLiteral("VERSION_ID"));
    rec[QStringLiteral("model")] = os.value(QStringLiteral("VERSION_CODENAME"));
    rec[QStringLiteral("manufacturer")] = os.value(QStringLiteral("PRETTY_NAME"));
    // The command contains a pipe, so it has to go through a shell; the runner's own argument list
    // could not express it.
    const CommandResult r =
        co_await seams::commandRunner().run(QStringLiteral("sh"), shellArguments(kHypervisorCommand));
    // Only the output is looked at, not how the command ended: empty output, whether from no match
    // or from a failed run, gives "P".
    rec[QStringLiteral("devicetype")] =
        QString::fromUtf8(r.stdOut).contains(QLatin1String("hypervisor")) ? QStringLiteral("V") : QStringLiteral("P");
}

// Suspends while PowerShell runs. Both references point into the frame of getdinfo(), which awaits
// this overlay, so they stay valid across the wait.
QCoro::Task<> overlayWindows(QJsonObject &rec, const DeviceFacts &f)
{
    const auto &w = f.windowsInfo;
    QString id = w.deviceId;
    // A GUID in braces is 38 characters long; without them it is 36, exactly kWindowsDeviceIdMax,
    // so the cut below only shortens ids of another form.
    id.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    rec[QStringLiteral("deviceid")] = id.left(kWindowsDeviceIdMax);
    rec[QStringLiteral("platformversion")] = QString::number(w.majorVersion);
    rec[QStringLiteral("fingerprint")] = f.osVersion + QStringLiteral(" | ") + w.displayVersion + QStringLiteral(" | ")
                                         + w.buildLab + QStringLiteral(" | ") + w.installDate;
    // The properties are parsed from command output, so a name that is absent reads as an empty
    // string, which still replaces the common manufacturer and model.
    const auto props = co_await getdinfo_win32();
    rec[QStringLiteral("manufacturer")] = props.value(QStringLiteral("Manufacturer"));
    rec[QStringLiteral("model")] = props.value(QStringLiteral("Model"));
    // Keeps an absent model apart from an empty one, as is_virtual_machine() takes an optional.
    // Either way the answer is false and the device counts as "P".
    const auto model =
        props.contains(QStringLiteral("Model")) ? std::optional(props.value(QStringLiteral("Model"))) : std::nullopt;
    rec[QStringLiteral("devicetype")] = is_virtual_machine(model) ? QStringLiteral("V") : QStringLiteral("P");
}

QCoro::Task<> overlayMacos(QJsonObject &rec, const DeviceFacts &f)
{
    rec[QStringLiteral("deviceid")] = f.macosInfo.systemGuid;
    // Whole MiB, the remainder dropped: 17179869184 bytes give "16384".
    rec[QStringLiteral("memory")] = QString::number(f.macosInfo.memorySize / kBytesPerMiB);
    rec[QStringLiteral("devicetype")] = QStringLiteral("P");
    // The probe prints a count of matching registry lines: "0" leaves the "P" set above, "3" turns
    // it into "V".
    const auto probe = co_await getdinfo_macos();
    if (macosProbeSaysVirtual(probe))
        rec[QStringLiteral("devicetype")] = QStringLiteral("V");
}

// Needs no outside command, so it is a plain function. The model is not touched here and keeps the
// common value.
void overlayAndroid(QJsonObject &rec, const DeviceFacts &f)
{
    const auto &a = f.androidInfo;
    const auto b = [&a](const char *key) { return a.build.value(QLatin1String(key)); };
    rec[QStringLiteral("deviceid")] = a.androidId;
    rec[QStringLiteral("host")] = b("host");
    rec[QStringLiteral("platformversion")] = b("release");
    rec[QStringLiteral("platformsdkver")] = b("sdk");
    rec[QStringLiteral("brand")] = b("brand");
    rec[QStringLiteral("manufacturer")] = b("manufacturer");
    rec[QStringLiteral("product")] = b("product");
    rec[QStringLiteral("fingerprint")] = b("fingerprint");
    // The build's "device" entry goes under "machine", replacing the text made of kernel
    // architecture and CPU model.
    rec[QStringLiteral("machine")] = b("device");
    rec[QStringLiteral("devicetype")] = a.physicalDevice ? QStringLiteral("P") : QStringLiteral("V");
}

void overlayIos(QJsonObject &rec, const DeviceFacts &f)
{
    const auto &i = f.iosInfo;
    auto &layer = deviceInformation();
    // The keychain copy comes first because iOS can hand out a new vendor identifier after the
    // vendor's apps are removed, while a keychain item can outlast them. A missing item and an
    // empty one are treated alike.
    QString id = layer.keychainRead(QLatin1String(kKeychainUserUUID)).value_or(QString());
    if (id.isEmpty()) {
        id = i.identifierForVendor;
        // Written only when nothing usable was stored, so an id once kept is not overwritten by a
        // later vendor identifier.
        layer.keychainWrite(QLatin1String(kKeychainUserUUID), id);
        logger().info(QStringLiteral("Keychain put ") + id + QStringLiteral(" done"));
    }
    rec[QStringLiteral("deviceid")] = id;
    rec[QStringLiteral("host")] = i.nodename;
    // From here on the fields that getdinfo() leaves blank for iOS are filled from the system's
    // own names; memory stays "0".
    rec[QStringLiteral("platformversion")] = i.systemVersion;
    rec[QStringLiteral("platformsdkver")] = i.release;
    rec[QStringLiteral("brand")] = QStringLiteral("Apple");
    rec[QStringLiteral("manufacturer")] = QString();
    rec[QStringLiteral("product")] = i.sysname;
    rec[QStringLiteral("fingerprint")] = i.version;
    rec[QStringLiteral("machine")] = i.machine;
    rec[QStringLiteral("devicetype")] = i.physicalDevice ? QStringLiteral("P") : QStringLiteral("V");
}
} // namespace

QString appSpecificMachineId(const QString &machineId, const QString &applicationId)
{
    // Without this check an empty key would give every machine lacking an id the same result for
    // one application.
    if (machineId.isEmpty())
        return {};
    // The id's 16 bytes as the key; an id that is not 32 hex digits is
    // taken as it is.
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-fA-F]{32}$"));
    // Decoding makes the key independent of letter case: "AB..." and "ab..." give the same 16
    // bytes. Any other text is used as its UTF-8 bytes.
    const QByteArray key =
        hex32.match(machineId).hasMatch() ? QByteArray::fromHex(machineId.toLatin1()) : machineId.toUtf8();
    // The application id is the message and the machine id the key; swapping the two arguments
    // would change every id already registered.
    QByteArray id =
        QMessageAuthenticationCode::hash(applicationId.toUtf8(), key, QCryptographicHash::Sha256).left(kMachineIdBytes);
    // Marked as a random (version 4) UUID, as machine ids are.
    id[6] = char((id[6] & 0x0F) | 0x40);
    // Sets the top two bits to 10, the UUID variant: 0xFF becomes 0xBF, 0x05 becomes 0x85.
    id[8] = char((id[8] & 0x3F) | 0x80);
    // Lower-case digits without hyphens, 32 in all.
    return QString::fromLatin1(id.toHex());
}

// Works in two layers: values common to the platforms are written first, then one overlay replaces
// those its platform knows better. A key that no overlay touches keeps its common value.
QCoro::Task<QJsonObject> getdinfo()
{
    const DeviceFacts f = co_await deviceInformation().read();
    // A copy for the trace line only; emptying the feature list here leaves the facts used below
    // as they were.
    QJsonObject raw = f.raw;
    if (raw.contains(QStringLiteral("systemFeatures")))
        raw.insert(QStringLiteral("systemFeatures"), QJsonArray());
    logger().trace(QStringLiteral(" ") + textForm(QJsonValue(raw)));

    const OsPlatform p = seams::platform();
    const bool ios = p == OsPlatform::Ios;
    const QString osName = osNameOf(p);
    const PackageInfo &pkg = globals().packageInfo;
    // Windows, Android and iOS start from the default id and get their own in the overlay. Only a
    // platform without an overlay keeps the default.
    const QString deviceid = p == OsPlatform::Macos   ? f.macosInfo.systemGuid
                             : p == OsPlatform::Linux ? appSpecificMachineId(f.linuxInfo.machineId, pkg.packageName)
                                                      : QLatin1String(kDefaultDeviceId);
    // Two integer divisions by 1024 give whole MiB: 8589934592 bytes become 8192.
    const QString memoryMb = QString::number(f.memoryBytes / kBytesPerKiB / kBytesPerKiB);

    QJsonObject rec;
    rec[QStringLiteral("deviceid")] = deviceid;
    rec[QStringLiteral("host")] = f.computerName.isEmpty() ? QStringLiteral("web") : f.computerName;
    rec[QStringLiteral("app")] = pkg.appName;
    rec[QStringLiteral("package")] = pkg.packageName;
    rec[QStringLiteral("version")] = pkg.version;
    rec[QStringLiteral("buildnumber")] = pkg.buildNumber;
    rec[QStringLiteral("username")] = p == OsPlatform::Windows ? f.windowsInfo.userName : QString();
    rec[QStringLiteral("password")] = QString();
    rec[QStringLiteral("encode")] = QStringLiteral("1");
    rec[QStringLiteral("platform")] = firstLetterUpper(osName);
    rec[QStringLiteral("platformversion")] = f.osVersion;
    rec[QStringLiteral("platformsdkver")] = ios ? QString() : f.kernelVersion;
    rec[QStringLiteral("brand")] = ios ? QString() : f.kernelName;
    rec[QStringLiteral("manufacturer")] = ios ? QString() : f.kernelArch;
    rec[QStringLiteral("model")] = f.hardwareModel.isEmpty() ? f.osVersion : f.hardwareModel;
    // With 8 processors and 17179869184 bytes, the name is followed by " (8CPUs, 16384MB)".
    rec[QStringLiteral("product")] = ios ? QString()
                                         : osName + QStringLiteral(" (") + QString::number(f.processorCount)
                                               + QStringLiteral("CPUs, ")
                                               + QString::number(f.memoryBytes / kBytesPerMiB) + QStringLiteral("MB)");
    // Replaced on Windows, Android and iOS; the other platforms send this fixed text.
    rec[QStringLiteral("fingerprint")] = QStringLiteral("Macos Chrome/168");
    // A starting value: each of the five overlays sets its own verdict, so it remains only for
    // OsPlatform::Other.
    rec[QStringLiteral("devicetype")] = QStringLiteral("V");
    rec[QStringLiteral("machine")] = ios ? QString() : f.kernelArch + QLatin1Char(' ') + f.cpuModel;
    rec[QStringLiteral("lang")] = f.localeName;
    // A withdrawn code is swapped for its successor, BU for MM; other codes pass unchanged.
    rec[QStringLiteral("country")] = currentCountryCode(f.countryCode);
    rec[QStringLiteral("memory")] = ios ? QStringLiteral("0") : memoryMb;
    rec[QStringLiteral("disk")] =
        (ios || p == OsPlatform::Android) ? QString::number(f.diskMegabytes) : QStringLiteral("0");
    // Reads the size last given to setScreenSize(), so the window layer has to report it before
    // the record is collected.
    rec[QStringLiteral("screen")] = screensizestr();

    // Must follow the common values, since the overlays overwrite keys in the same object. Those
    // that run a command are awaited, so the record is complete before it is logged and returned.
    switch (p) {
    case OsPlatform::Linux: co_await overlayLinux(rec, f); break;
    case OsPlatform::Windows: co_await overlayWindows(rec, f); break;
    case OsPlatform::Macos: co_await overlayMacos(rec, f); break;
    case OsPlatform::Android: overlayAndroid(rec, f); break;
    case OsPlatform::Ios: overlayIos(rec, f); break;
    case OsPlatform::Other: break;
    }
    logger().trace(QStringLiteral(" ") + textForm(QJsonValue(rec)));
    co_return rec;
}

} // namespace qx
