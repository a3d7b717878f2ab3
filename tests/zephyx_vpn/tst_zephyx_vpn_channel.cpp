// The channel contract with the native VPN code, the codec under it, and the
// facade with its platform slot.
#include "await_task.h"
#include "fake_native_side.h"
#include "zephyx_vpn.h"
#include "zephyx_vpn_linux.h"
#include "zephyx_vpn_method_channel.h"
#include "zephyx_vpn_windows.h"

#include "platform/seams.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using namespace zephyx;
using qx::OsPlatform;

// Test data columns travel through Qt's meta-type system, so addColumn and QFETCH need both types
// declared.
Q_DECLARE_METATYPE(qx::OsPlatform)
Q_DECLARE_METATYPE(zephyx::EncodableValue)

namespace {
// Values go to fields by position, so a new order in ConnectArgs would mix them up: the third is
// later checked as "Password", the fifth as "port". All optional fields are filled, and tests
// reset those they want absent.
ConnectArgs fullArgs()
{
    return {QStringLiteral("203.0.113.7"),
            QStringLiteral("alice"),
            QStringLiteral("s3cret"),
            QStringLiteral("quarnixvpn (US 203.*.*.7)"),
            QStringLiteral("9000"),
            QStringLiteral("vpn.example"),
            QStringLiteral("-----BEGIN CERTIFICATE-----")};
}

// Keeps the order in which the map yields its entries, so comparing the result with a list checks
// order as well as presence. Every key must be text.
QStringList keysOf(const EncodableValue &map)
{
    QStringList keys;
    for (const auto &[k, v] : map.as<EncodableMap>())
        keys << k.as<QString>();
    return keys;
}

// Records what the facade hands over and answers fixed values.
class RecordingPlatform final : public ZephyxVpnPlatform {
public:
    // Filled in call order; the facade test compares the whole list, so a missing, doubled or
    // swapped call fails.
    QStringList calls;
    ConnectArgs lastArgs;
    StateStream stream;
    StateStream &onStateChanged() override { return stream; }
    QCoro::Task<ZephyxVpnState> currentState() override
    {
        calls << "currentState";
        co_return ZephyxVpnState::disconnecting;
    }
    QCoro::Task<std::optional<CharonErrorState>> charonErrorState() override
    {
        calls << "charonErrorState";
        co_return CharonErrorState::UNREACHABLE;
    }
    QCoro::Task<bool> prepared() override
    {
        calls << "prepared";
        co_return false;
    }
    QCoro::Task<bool> prepare() override
    {
        calls << "prepare";
        // The co_return below is never reached, yet it makes this function a coroutine. The
        // exception is therefore stored in the task and comes out where the task is awaited, not
        // at the call.
        throw std::runtime_error("prepare failed");
        co_return true;
    }
    QCoro::Task<> connectIkev2EAP(ConnectArgs args) override
    {
        calls << "connect";
        lastArgs = args;
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        calls << "disconnect";
        co_return;
    }
    bool needsPrepare() const override { return true; }
    bool takesEndpointDetails() const override { return true; }
    QString setupHint() const override { return {}; }
};

// Shaped like a platform but not built through its constructor.
struct LookAlike {
    // Needs no body: the type is only named in a static_assert and no object of it is made.
    QCoro::Task<bool> prepared();
};
} // namespace

// Qt Test runs the functions in the order they are declared. init() gives each one a fresh fake
// and channel object, but the slot behind platformInstance() belongs to the whole process, so what
// one test puts there is still there for the next.
class TestZephyxVpnChannel : public QObject {
    Q_OBJECT
    FakeNativeSide *m_native = nullptr;
    std::unique_ptr<MethodChannelZephyxVpn> m_vpn;

private slots:
    // Must run first: nothing has touched the slot yet.
    void slotStartsWithTheChannelImplementation()
    {
        QVERIFY(dynamic_cast<MethodChannelZephyxVpn *>(&platformInstance()));
        // Two calls must give the same object: the slot keeps its implementation and does not
        // build one per call.
        QVERIFY(&platformInstance() == &platformInstance());
    }

    void init()
    {
        // setNativeSide() takes no ownership; cleanup() deletes the fake.
        m_native = new FakeNativeSide;
        setNativeSide(m_native);
        m_vpn = std::make_unique<MethodChannelZephyxVpn>();
    }
    void cleanup()
    {
        // The order matters: the channel object goes first, as it works through the native side,
        // then the global pointer is cleared, and only then is the fake deleted. Setting nullopt
        // at the end lifts the platform a test chose.
        m_vpn.reset();
        setNativeSide(nullptr);
        delete m_native;
        qx::seams::setPlatform(std::nullopt);
    }

    void codecRoundTrips_data()
    {
        QTest::addColumn<EncodableValue>("value");
        QTest::newRow("null") << EncodableValue();
        QTest::newRow("bools") << EncodableValue(EncodableList{true, false});
        QTest::newRow("int32 edges") << EncodableValue(EncodableList{INT32_MIN, INT32_MAX, 0});
        // 2^40 does not fit in 32 bits, so this value needs the eight-byte integer form.
        QTest::newRow("int64") << EncodableValue(qint64(1) << 40);
        // Doubles are aligned to eight bytes. List header and "ab" take 6 bytes, so the first
        // double's tag is at offset 6 and one padding byte moves its value from 7 to 8. The second
        // has its tag at 16 and needs seven, from 17 to 24. Writer and reader must count alike.
        QTest::newRow("double after odd bytes") << EncodableValue(EncodableList{"ab", 2.5, -0.125});
        QTest::newRow("unicode") << EncodableValue(QStringLiteral("Zürich ✓"));
        // These two lengths reach the longer size forms: up to 253 a size is one byte, up to 65535
        // it is a marker and two bytes, beyond that a marker and four.
        QTest::newRow("long string") << EncodableValue(QString(300, QLatin1Char('x')));
        QTest::newRow("very long string") << EncodableValue(QString(70000, QLatin1Char('y')));
        // The keys are not in sorted order and not of one type, two strings and an integer, and
        // one value is an empty list.
        QTest::newRow("ordered map") << EncodableValue(EncodableMap{{"z", 1}, {"a", EncodableList{}}, {3, "c"}});
    }
    void codecRoundTrips()
    {
        QFETCH(EncodableValue, value);
        QCOMPARE(codec::decode(codec::encode(value)), value);
        // Behind the method name "m" the value starts at offset 3 instead of 0, so the padding
        // before doubles differs from the plain round trip above.
        const auto [method, args] = codec::decodeMethodCall(codec::encodeMethodCall(QStringLiteral("m"), value));
        QCOMPARE(method, QStringLiteral("m"));
        QCOMPARE(args, value);
    }

    void codecWritesTheStandardBytes()
    {
        // Literal bytes, because a round trip cannot notice a mistake that encoder and decoder
        // share. Here tag 03 is followed by 2 as four bytes, lowest first.
        QCOMPARE(codec::encode(2), QByteArray::fromHex("0302000000"));
        QCOMPARE(codec::encode("ab"), QByteArray::fromHex("07026162"));
        // Tag 0d with one entry, then the key as tag 07, length 1 and "k", then 01 for true.
        QCOMPARE(codec::encode(EncodableMap{{"k", true}}), QByteArray::fromHex("0d01"
                                                                               "07016b"
                                                                               "01"));
        // The tag sits at offset 0, so seven zero bytes follow to bring the value to offset 8.
        QCOMPARE(codec::encode(1.0), QByteArray::fromHex("0600000000000000000000000000f03f"));
        // The first zero marks a success envelope, the second is the null inside it.
        QCOMPARE(codec::encodeSuccess(EncodableValue()), QByteArray::fromHex("0000"));
        // Broken input must end in CodecError. This one announces a string of one byte and stops,
        // the next has one of an integer's four bytes, and the last starts with a tag the format
        // does not have.
        QVERIFY_THROWS_EXCEPTION(CodecError, codec::decode(QByteArray::fromHex("0701")));
        QVERIFY_THROWS_EXCEPTION(CodecError, codec::decode(QByteArray::fromHex("0302")));
        QVERIFY_THROWS_EXCEPTION(CodecError, codec::decode(QByteArray::fromHex("2a")));
    }

    // Nesting is capped: a message of a million nested lists fails cleanly
    // instead of running the decoder out of stack.
    void codecNestingIsCapped_data()
    {
        QTest::addColumn<QByteArray>("level"); // one container holding the next
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("decodes");
        // A list with one element; whatever bytes come next are that element.
        const QByteArray list = QByteArray::fromHex("0c01");
        const QByteArray mapValue = QByteArray::fromHex("0d0100"); // {null: ...}
        QTest::newRow("lists at the cap") << list << codec::kMaxNestingDepth << true;
        // Together with the row above this pins the limit to the exact level, so a cap that is off
        // by one in either direction fails.
        QTest::newRow("lists one past the cap") << list << codec::kMaxNestingDepth + 1 << false;
        QTest::newRow("maps one past the cap") << mapValue << codec::kMaxNestingDepth + 1 << false;
        // Two bytes per level and a closing null make a message of 2,000,001 bytes.
        QTest::newRow("a million lists") << list << 1000000 << false;
    }
    void codecNestingIsCapped()
    {
        QFETCH(QByteArray, level);
        QFETCH(int, depth);
        QFETCH(bool, decodes);
        // The zero byte at the end is a null, the innermost value. Depth 2 with lists gives 0c 01
        // 0c 01 00, which reads as [[null]].
        const QByteArray message = level.repeated(depth) + QByteArray(1, '\0');
        if (decodes) {
            EncodableValue v = codec::decode(message);
            // Unwraps exactly depth times, so it ends on the null only if no level was lost or
            // added. Each step builds a new value first, because the element is part of the v
            // being overwritten.
            for (int i = 0; i < depth; ++i)
                v = EncodableValue(v.as<EncodableList>().at(0));
            QVERIFY(v.isNull());
        } else {
            QVERIFY_THROWS_EXCEPTION(CodecError, codec::decode(message));
            // The value inside a success envelope has to obey the same cap.
            QVERIFY_THROWS_EXCEPTION(CodecError, codec::decodeEnvelope(QByteArray(1, '\0') + message));
        }
    }

    void preparedOnlyAsksAndroid_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::addColumn<bool>("asks");
        QTest::newRow("android") << OsPlatform::Android << true;
        QTest::newRow("ios") << OsPlatform::Ios << false;
        QTest::newRow("macos") << OsPlatform::Macos << false;
    }
    void preparedOnlyAsksAndroid()
    {
        QFETCH(OsPlatform, platform);
        QFETCH(bool, asks);
        qx::seams::setPlatform(platform);
        m_native->handler = [](const QString &method, const EncodableValue &) -> FakeNativeSide::Answer {
            if (method == QLatin1String("getCharonErrorState"))
                return {3};
            // The fake says false, so a true on iOS and macOS can only come from the channel class
            // itself. On Android the false passes through, which is why the expected value is
            // !asks.
            return {false};
        };
        QCOMPARE(qx::test::await(m_vpn->prepared()), !asks);
        QCOMPARE(qx::test::await(m_vpn->prepare()), !asks);
        const auto error = qx::test::await(m_vpn->charonErrorState());
        QCOMPARE(error.has_value(), asks);
        if (asks) {
            QCOMPARE(*error, CharonErrorState::LOOKUP_FAILED);
            // Compared before the indexing below: a mismatch returns from the test, so calls[2] is
            // not read from a shorter list.
            QCOMPARE(m_native->calls.size(), 3);
            QCOMPARE(m_native->calls[0].method, QStringLiteral("prepared"));
            QCOMPARE(m_native->calls[1].method, QStringLiteral("prepare"));
            QCOMPARE(m_native->calls[2].method, QStringLiteral("getCharonErrorState"));
            QCOMPARE(m_native->calls[0].channel, QStringLiteral("zephyx_vpn"));
        } else {
            QVERIFY(m_native->calls.isEmpty());
        }
    }

    void tunnelMethodsOnEveryMobilePlatform_data()
    {
        QTest::addColumn<OsPlatform>("platform");
        QTest::newRow("android") << OsPlatform::Android;
        QTest::newRow("ios") << OsPlatform::Ios;
        QTest::newRow("macos") << OsPlatform::Macos;
    }
    void tunnelMethodsOnEveryMobilePlatform()
    {
        QFETCH(OsPlatform, platform);
        qx::seams::setPlatform(platform);
        m_native->handler = [](const QString &method, const EncodableValue &) -> FakeNativeSide::Answer {
            // Number 2 must come out as connected. The other methods answer null, which is enough
            // for calls that return nothing.
            return {method == QLatin1String("getCurrentState") ? EncodableValue(2) : EncodableValue()};
        };
        QCOMPARE(qx::test::await(m_vpn->currentState()), ZephyxVpnState::connected);
        qx::test::await(m_vpn->connectIkev2EAP(fullArgs()));
        qx::test::await(m_vpn->disconnect());
        QCOMPARE(m_native->calls.size(), 3);
        QCOMPARE(m_native->calls[0].method, QStringLiteral("getCurrentState"));
        QVERIFY(m_native->calls[0].arguments.isNull());
        QCOMPARE(m_native->calls[1].method, QStringLiteral("connect"));
        // Spelling, mixed case and order of the keys are all part of the contract.
        QCOMPARE(keysOf(m_native->calls[1].arguments), QStringList({"Type", "Server", "Username", "Password", "Secret",
                                                                    "Name", "port", "remoteid", "certificate"}));
        QCOMPARE(m_native->calls[1].arguments.value("Type"), EncodableValue("IKEv2"));
        // "Secret" is sent as empty text, not left out; the port below travels as text, not as a
        // number.
        QCOMPARE(m_native->calls[1].arguments.value("Secret"), EncodableValue(""));
        QCOMPARE(m_native->calls[1].arguments.value("Password"), EncodableValue("s3cret"));
        QCOMPARE(m_native->calls[1].arguments.value("port"), EncodableValue("9000"));
        QCOMPARE(m_native->calls[2].method, QStringLiteral("disconnect"));
    }

    void connectMapLeavesOutWhatIsNotGiven_data()
    {
        QTest::addColumn<bool>("port");
        QTest::addColumn<bool>("remoteid");
        QTest::addColumn<bool>("certificate");
        QTest::addColumn<QStringList>("keys");
        // These six keys are present whatever is given; only the three optional ones come and go,
        // and they follow in a fixed order.
        const QStringList base{"Type", "Server", "Username", "Password", "Secret", "Name"};
        QTest::newRow("none") << false << false << false << base;
        QTest::newRow("port only") << true << false << false << (base + QStringList{"port"});
        QTest::newRow("remoteid and certificate")
            << false << true << true << (base + QStringList{"remoteid", "certificate"});
    }
    void connectMapLeavesOutWhatIsNotGiven()
    {
        QFETCH(bool, port);
        QFETCH(bool, remoteid);
        QFETCH(bool, certificate);
        QFETCH(QStringList, keys);
        ConnectArgs args = fullArgs();
        if (!port)
            args.port.reset();
        if (!remoteid)
            args.remoteid.reset();
        if (!certificate)
            args.certificate.reset();
        QCOMPARE(keysOf(MethodChannelZephyxVpn::connectMap(args)), keys);
        // Given but empty stays present.
        args.port = QString();
        // Presence depends on the optional being set, not on its text: an optional holding a null
        // QString still counts as given.
        QVERIFY(keysOf(MethodChannelZephyxVpn::connectMap(args)).contains("port"));
    }

    void badAnswersFail_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<EncodableValue>("answer");
        QTest::newRow("prepared empty") << "prepared" << EncodableValue();
        QTest::newRow("prepared not bool") << "prepared" << EncodableValue(1);
        QTest::newRow("prepare empty") << "prepare" << EncodableValue();
        QTest::newRow("state empty") << "currentState" << EncodableValue();
        // One past the highest state, as 4 is error; with the -1 below, both ends of the range are
        // covered.
        QTest::newRow("state too big") << "currentState" << EncodableValue(5);
        QTest::newRow("state negative") << "currentState" << EncodableValue(-1);
        // As an integer 2 would mean connected, but text is not converted.
        QTest::newRow("state as text") << "currentState" << EncodableValue("2");
        QTest::newRow("error empty") << "charonErrorState" << EncodableValue();
        QTest::newRow("error too big") << "charonErrorState" << EncodableValue(8);
    }
    void badAnswersFail()
    {
        QFETCH(QString, operation);
        QFETCH(EncodableValue, answer);
        // Must be Android: prepared, prepare and charonErrorState answer on iOS and macOS without
        // asking the native side, so a bad answer would go unread there.
        qx::seams::setPlatform(OsPlatform::Android);
        m_native->handler = [answer](const QString &, const EncodableValue &) -> FakeNativeSide::Answer {
            return {answer};
        };
        // The lambda is called on the spot, so its exception is thrown inside the macro. An
        // operation name that matches no branch throws nothing and fails its row.
        QVERIFY_THROWS_EXCEPTION(PlatformException, [&] {
            if (operation == "prepared")
                qx::test::await(m_vpn->prepared());
            if (operation == "prepare")
                qx::test::await(m_vpn->prepare());
            if (operation == "currentState")
                qx::test::await(m_vpn->currentState());
            if (operation == "charonErrorState")
                qx::test::await(m_vpn->charonErrorState());
        }());
    }

    void nativeFailuresPassOn()
    {
        qx::seams::setPlatform(OsPlatform::Ios);
        m_native->handler = [](const QString &, const EncodableValue &) -> FakeNativeSide::Answer {
            return {{}, QStringLiteral("VPN_DENIED")};
        };
        // Written out instead of using the macro because the code inside the exception is checked
        // too, not only its type.
        try {
            qx::test::await(m_vpn->connectIkev2EAP(fullArgs()));
            QFAIL("connect did not fail");
        } catch (const PlatformException &e) {
            QCOMPARE(e.code, QStringLiteral("VPN_DENIED"));
        }
        m_native->handler = [](const QString &, const EncodableValue &) -> FakeNativeSide::Answer {
            // The fake then returns an empty byte array instead of an envelope. That means nobody
            // serves the method and must stay distinct from a success that carries null.
            return {{}, std::nullopt, true};
        };
        QVERIFY_THROWS_EXCEPTION(MissingPluginException, qx::test::await(m_vpn->disconnect()));
        // Having no native side at all must look the same to the caller as an unserved method. The
        // fake itself lives on until cleanup() deletes it.
        setNativeSide(nullptr);
        QVERIFY_THROWS_EXCEPTION(MissingPluginException, qx::test::await(m_vpn->currentState()));
    }

    void eventsBecomeStates()
    {
        QList<ZephyxVpnState> a, b;
        // Both listeners hang on one native subscription, so each event has to reach both.
        auto first = m_vpn->onStateChanged().listen([&](ZephyxVpnState s) { a << s; });
        auto second = m_vpn->onStateChanged().listen([&](ZephyxVpnState s) { b << s; });
        QCOMPARE(m_native->listenedChannel, QStringLiteral("zephyx_vpn_states"));
        m_native->sendEvent(1);
        m_native->sendEvent(7);   // no state: dropped
        m_native->sendEvent("2"); // no integer: dropped
        m_native->sendEvent(4);
        // Four events went in and two come out: 1 as connecting and 4 as error. The bad ones
        // between them must not end the stream.
        QTRY_COMPARE(a, QList<ZephyxVpnState>({ZephyxVpnState::connecting, ZephyxVpnState::error}));
        QCOMPARE(b, a);
        // The native side is cancelled only when the last listener leaves: the count is still 0
        // after the first cancel and 1 after the second.
        first.cancel();
        QCOMPARE(m_native->cancels, 0);
        second.cancel();
        QCOMPARE(m_native->cancels, 1);
        QVERIFY(!m_native->listening());
    }

    // A listener's owner may be torn down after the platform it listened to.
    void handleOutlivesItsStream()
    {
        // Declared outside the block so that it outlives the stream, which dies at the closing
        // brace. After that the handle must report itself inactive, and cancelling it must be
        // harmless.
        StateStream::Subscription handle;
        {
            StateStream stream;
            handle = stream.listen([](ZephyxVpnState) {});
            QVERIFY(handle.active());
        }
        QVERIFY(!handle.active());
        handle.cancel();
    }

    void facadeForwardsUnchanged()
    {
        auto recording = std::make_unique<RecordingPlatform>();
        // Taken before the move, since the unique_ptr is empty afterwards. The slot owns the
        // object from then on, and p stays valid until another one replaces it.
        RecordingPlatform *p = recording.get();
        setPlatformInstance(std::move(recording));
        QCOMPARE(qx::test::await(ZephyxVpn::prepared()), false);
        // The exception must arrive with its own type, not wrapped in one of the plugin's.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, qx::test::await(ZephyxVpn::prepare()));
        QCOMPARE(qx::test::await(ZephyxVpn::currentState()), ZephyxVpnState::disconnecting);
        QCOMPARE(qx::test::await(ZephyxVpn::charonErrorState()), std::optional(CharonErrorState::UNREACHABLE));
        qx::test::await(ZephyxVpn::connectIkev2EAP(fullArgs()));
        qx::test::await(ZephyxVpn::disconnect());
        // Compares addresses: the facade must hand out the platform's own stream, not a second
        // one.
        QCOMPARE(&ZephyxVpn::onStateChanged(), &p->stream);
        QCOMPARE(p->calls,
                 QStringList({"prepared", "prepare", "currentState", "charonErrorState", "connect", "disconnect"}));
        QCOMPARE(p->lastArgs.remoteid, fullArgs().remoteid);
    }

    void slotTakesOnlyGenuineImplementations()
    {
        // An unrelated type is already refused at compile time, because its unique_ptr does not
        // convert. A null pointer does compile, so it has to be refused at run time, and the old
        // implementation must stay in place.
        static_assert(!std::is_constructible_v<std::unique_ptr<ZephyxVpnPlatform>, std::unique_ptr<LookAlike>>);
        auto before = &platformInstance();
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setPlatformInstance(nullptr));
        QCOMPARE(&platformInstance(), before);
    }

    void registrationPicksTheBackendByPlatform()
    {
        // The facade test left its recording platform in the slot, so a channel object is put back
        // before the iOS check.
        setPlatformInstance(std::make_unique<MethodChannelZephyxVpn>());
        qx::seams::setPlatform(OsPlatform::Ios);
        registerPlatformBackend();
        QVERIFY(dynamic_cast<MethodChannelZephyxVpn *>(&platformInstance()));

        qx::seams::setPlatform(OsPlatform::Linux);
        registerPlatformBackend();
        auto *linux = dynamic_cast<ZephyxVpnLinuxPlugin *>(&platformInstance());
        QVERIFY(linux);
        QFile comm(QStringLiteral("/proc/self/comm"));
        QVERIFY(comm.open(QIODevice::ReadOnly));
        // The expected name comes from the same file of the running process, so the test does not
        // depend on what its program is called or on Linux cutting this name to 15 characters. The
        // file ends in a newline, hence trimmed().
        QCOMPARE(linux->profileName(), QStringLiteral("auto.vpn.") + QString::fromUtf8(comm.readAll()).trimmed());

        // Windows asks Get-Process for the name once the event loop runs.
        qx::FakeCommandRunner runner([](const QString &, const QStringList &) {
            qx::CommandResult r;
            r.started = true;
            r.exitCode = 0;
            // Two lines as Get-Process prints them, a header and one process. The name is the last
            // of eight columns, so "quarnixvpn" must come out and become "auto.vpn.quarnixvpn".
            r.stdOut = "Handles NPM(K) PM(K) WS(K) CPU(s) Id SI ProcessName\r\n 1 2 3 4 5 77 1 quarnixvpn\r\n";
            return r;
        });
        // Set before the registration, which leads to the command being run.
        qx::seams::setCommandRunner(&runner);
        qx::seams::setPlatform(OsPlatform::Windows);
        registerPlatformBackend();
        auto *windows = dynamic_cast<ZephyxVpnWindowsPlugin *>(&platformInstance());
        QVERIFY(windows);
        // The name arrives later through the event loop, so the check is repeated until it matches
        // or time runs out.
        QTRY_COMPARE(windows->profileName(), QStringLiteral("auto.vpn.quarnixvpn"));
        QCOMPARE(runner.calls().size(), 1);
        QCOMPARE(
            runner.calls()[0].arguments,
            QStringList({"-Command", QStringLiteral("Get-Process -Id %1").arg(QCoreApplication::applicationPid())}));
        // The runner is a local object, so the global pointer to it is cleared before it goes out
        // of scope.
        qx::seams::setCommandRunner(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestZephyxVpnChannel)
#include "tst_zephyx_vpn_channel.moc"
