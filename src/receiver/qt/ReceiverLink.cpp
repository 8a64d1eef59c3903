/*
 * Sends text commands to a receiver over one TCP socket and hands each answer line back through
 * that command's callback. Commands wait in a queue whose front is the one in flight: Enqueue
 * starts it when the link was idle, SendFront writes it once the socket is connected, and
 * OnReadyRead takes its answer and starts the next. A timeout or a socket error goes to Fail,
 * which ends the whole queue.
 */
#include "receiver/qt/ReceiverLink.h"

#include <utility>

#include "foundation/NumberForms.h"

namespace corvex {

namespace {

// The longest answer line taken; anything longer is no answer of the protocol.
constexpr qsizetype kLongestAnswer = 256;

}  // namespace

ReceiverLink::ReceiverLink(ReceiverPlace place, int timeoutMs, QObject* parent)
    : QObject(parent), place_(std::move(place)), timeoutMs_(timeoutMs) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this,
            [this] { Fail("no answer in " + GeneralNumber(static_cast<float>(timeoutMs_) / 1000.0f) + " s"); });
    connect(&socket_, &QTcpSocket::connected, this, &ReceiverLink::SendFront);
    connect(&socket_, &QTcpSocket::readyRead, this, &ReceiverLink::OnReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // A drop while idle only closes the link; the next command connects again.
        if (!queue_.empty()) Fail(socket_.errorString().toStdString());
    });
}

void ReceiverLink::ReadFrequency(Done done) { Enqueue({ReadFrequencyCommand(), true, std::move(done)}); }

void ReceiverLink::SetFrequency(int64_t hz, Done done) { Enqueue({SetFrequencyCommand(hz), false, std::move(done)}); }

void ReceiverLink::Enqueue(Command command) {
    queue_.push_back(std::move(command));
    // A size of 1 means the link was idle. With more waiting, OnReadyRead starts this command when
    // its turn comes.
    if (queue_.size() == 1) StartNext();
}

void ReceiverLink::StartNext() {
    if (queue_.empty()) return;
    sent_ = false;
    received_.clear();
    // The timer starts before connecting, so one time limit covers the connection and the answer
    // together.
    timeout_.start(timeoutMs_);
    if (socket_.state() == QAbstractSocket::ConnectedState) {
        SendFront();
    } else if (socket_.state() == QAbstractSocket::UnconnectedState) {
        socket_.connectToHost(QString::fromStdString(place_.host), place_.port);
    }
}

void ReceiverLink::SendFront() {
    // sent_ keeps the front command from being written twice, whether the call comes from
    // StartNext or from the connected signal.
    if (queue_.empty() || sent_) return;
    sent_ = true;
    const std::string& text = queue_.front().text;
    socket_.write(text.data(), static_cast<qint64>(text.size()));
}

void ReceiverLink::OnReadyRead() {
    received_ += socket_.readAll();
    if (queue_.empty() || !sent_) {
        received_.clear();  // nothing was asked: not an answer
        return;
    }
    const qsizetype end = received_.indexOf('\n');
    if (end < 0) {
        // An answer may arrive in pieces, so a missing line feed only means waiting for more, up
        // to 256 bytes.
        if (received_.size() > kLongestAnswer) Fail("the receiver's answer is too long");
        return;
    }
    std::string line = received_.left(end).toStdString();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    timeout_.stop();
    Command command = std::move(queue_.front());
    queue_.pop_front();
    ReceiverAnswer answer = command.readsFrequency ? ReadFrequencyAnswer(line) : SetFrequencyAnswer(line);
    if (!answer.ok) answer.problem = "receiver at " + ReceiverPlaceText(place_) + ": " + answer.problem;
    // The rest of what came belongs to no command: one answer per command.
    received_.clear();
    // The next command starts before the callback runs. The other way round, a callback that
    // queues a command onto an empty queue would have it started by Enqueue and then written again
    // here.
    StartNext();
    command.done(answer);
}

void ReceiverLink::Fail(const std::string& reason) {
    // Every waiting command shares the fate of the one in flight: the link is down.
    std::deque<Command> failed;
    // The queue is emptied before any callback runs, so a command queued by a callback is not
    // failed with the old ones but starts afresh on a new connection.
    failed.swap(queue_);
    timeout_.stop();
    socket_.abort();
    received_.clear();
    const ReceiverAnswer answer{false, 0, "receiver at " + ReceiverPlaceText(place_) + ": " + reason};
    for (Command& command : failed) command.done(answer);
}

void TuneReceiver(const std::string& placeText, float kHz, QObject& context,
                  const std::function<void(const std::string&)>& showMessage, int timeoutMs) {
    const ReceiverPlaceResult place = ParseReceiverPlace(placeText);
    if (!place.place) {
        showMessage("No receiver is set up: " + place.problem + ". Set its place in Options, Receiver.");
        return;
    }
    const std::optional<int64_t> hz = TuneHz(kHz);
    if (!hz) {
        showMessage("The receiver is tuned only to 530 to 1700 kHz, not " + GeneralNumber(kHz) + " kHz.");
        return;
    }
    auto* link = new ReceiverLink(*place.place, timeoutMs, &context);
    link->SetFrequency(*hz, [link, kHz, showMessage](const ReceiverAnswer& answer) {
        if (!answer.ok) showMessage("Could not tune to " + GeneralNumber(kHz) + " kHz: " + answer.problem);
        // The callback runs inside one of the link's own methods, so the link may be deleted only
        // later, from the event loop.
        link->deleteLater();
    });
}

}  // namespace corvex
