/*
 * Drives the receiver link against a fake server and checks both what the callbacks get and what
 * the server saw. Commands are asynchronous: each test sends one, then runs the Qt event loop
 * until the callback has stored its answer. The server's mode is switched between commands to
 * produce refusals, silence and dropped connections. The last test covers TuneReceiver, which
 * reports trouble through a message callback.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <optional>

#include "receiver/qt/ReceiverLink.h"
#include "support/FakeReceiver.h"

namespace corvex {
namespace {

using testing::FakeReceiver;

// Short, so that a silent server fails the command quickly.
constexpr int kTestTimeoutMs = 150;

class ReceiverLinkTest : public ::testing::Test {
protected:
    ReceiverLinkTest() : link_(*ParseReceiverPlace(radio_.Place()).place, kTestTimeoutMs) {}

    // Sends with `send` and waits for the answer.
    ReceiverAnswer Answer(const std::function<void(const ReceiverLink::Done&)>& send) {
        std::optional<ReceiverAnswer> answer;
        send([&](const ReceiverAnswer& a) { answer = a; });
        // Waiting this way keeps the event loop running, so the callback can arrive. The 3000 ms
        // limit is far above the link's 150 ms timeout, so a silent server still yields an answer
        // here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
        // If none came, a default answer lets the test carry on after the failure above instead of
        // reading an empty optional.
        return answer.value_or(ReceiverAnswer{});
    }
    ReceiverAnswer Read() {
        return Answer([this](const ReceiverLink::Done& done) { link_.ReadFrequency(done); });
    }
    ReceiverAnswer Set(int64_t hz) {
        return Answer([this, hz](const ReceiverLink::Done& done) { link_.SetFrequency(hz, done); });
    }

    // Stays declared before link_: members are built in this order, and link_ is initialised from
    // radio_.Place().
    FakeReceiver radio_{1000400};
    ReceiverLink link_;
};

TEST_F(ReceiverLinkTest, ReadsAndSetsTheFrequencyOverOneConnection) {
    ReceiverAnswer a = Read();
    EXPECT_TRUE(a.ok) << a.problem;
    EXPECT_EQ(a.hz, 1000400);
    EXPECT_TRUE(Set(1230000).ok);
    EXPECT_EQ(Read().hz, 1230000);
    EXPECT_EQ(radio_.Commands(), (std::vector<std::string>{"f", "F 1230000", "f"}));
    EXPECT_EQ(radio_.Connections(), 1);
}

TEST_F(ReceiverLinkTest, QueuedCommandsGetTheirOwnAnswers) {
    std::vector<std::string> order;
    link_.SetFrequency(1500000, [&](const ReceiverAnswer& a) { order.push_back(a.ok ? "set" : a.problem); });
    // Queued before the set is answered. Reading back 1500 shows that the set took effect first
    // and that the answers were not swapped.
    link_.ReadFrequency([&](const ReceiverAnswer& a) { order.push_back(KilohertzText(a.hz)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 3000));
    EXPECT_EQ(order, (std::vector<std::string>{"set", "1500"}));
}

TEST_F(ReceiverLinkTest, ARefusalSilenceOrDropFailsWithThePlaceAndTheLinkComesBack) {
    const std::string where = "receiver at " + radio_.Place() + ": ";
    radio_.SetMode(FakeReceiver::Mode::Refuse);
    EXPECT_EQ(Set(1000000).problem, where + "the receiver refused the command (RPRT -9)");

    radio_.SetMode(FakeReceiver::Mode::Silent);
    EXPECT_EQ(Read().problem, where + "no answer in 0.15 s");

    radio_.SetMode(FakeReceiver::Mode::Drop);
    ReceiverAnswer dropped = Read();
    EXPECT_FALSE(dropped.ok);
    // Only the prefix is compared: rfind from position 0 matches nowhere but at the start.
    EXPECT_EQ(dropped.problem.rfind(where, 0), 0u) << dropped.problem;

    // The next command connects again.
    radio_.SetMode(FakeReceiver::Mode::Answer);
    // Counted after the failures, so a higher count later proves that the read itself opened a new
    // connection.
    const int before = radio_.Connections();
    ReceiverAnswer again = Read();
    EXPECT_TRUE(again.ok) << again.problem;
    EXPECT_EQ(again.hz, 1000400);
    EXPECT_GT(radio_.Connections(), before);
}

TEST(ReceiverLinkPlace, NoServerThereIsSaid) {
    std::string place;
    {
        // Leaving the block destroys the server, so its address is kept but nothing listens there.
        FakeReceiver gone;
        place = gone.Place();
    }
    ReceiverLink link(*ParseReceiverPlace(place).place, kTestTimeoutMs);
    std::optional<ReceiverAnswer> answer;
    link.ReadFrequency([&](const ReceiverAnswer& a) { answer = a; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 3000));
    EXPECT_EQ(answer->problem, "receiver at " + place + ": Connection refused");
}

TEST(TuneReceiverCall, SendsTheChannelOrSaysWhyNot) {
    FakeReceiver radio;
    QObject window;
    std::vector<std::string> messages;
    const auto show = [&](const std::string& m) { messages.push_back(m); };

    TuneReceiver(radio.Place(), 1230, window, show, kTestTimeoutMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return radio.Hz() == 1230000; }, 3000));
    // The server changes frequency before its answer gets back, so a little more time lets a wrong
    // message show up.
    QTest::qWait(20);
    EXPECT_TRUE(messages.empty());

    TuneReceiver("", 1230, window, show);
    TuneReceiver("[::1", 1230, window, show);
    TuneReceiver(radio.Place(), 1710, window, show);
    // Checked without running the event loop, so these three messages must come before
    // TuneReceiver returns.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].rfind("No receiver is set up", 0), 0u) << messages[0];
    EXPECT_EQ(messages[1].rfind("No receiver is set up", 0), 0u) << messages[1];
    EXPECT_EQ(messages[2], "The receiver is tuned only to 530 to 1700 kHz, not 1710 kHz.");

    radio.SetMode(FakeReceiver::Mode::Refuse);
    TuneReceiver(radio.Place(), 1000, window, show, kTestTimeoutMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.size() == 4; }, 3000));
    EXPECT_EQ(messages[3], "Could not tune to 1000 kHz: receiver at " + radio.Place() +
                               ": the receiver refused the command (RPRT -9)");
    // 1710 kHz never reached the server, while the refused 1000 kHz did.
    EXPECT_EQ(radio.Commands(), (std::vector<std::string>{"F 1230000", "F 1000000"}));
}

}  // namespace
}  // namespace corvex
