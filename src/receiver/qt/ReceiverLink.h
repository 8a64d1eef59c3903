#pragma once
// The link to a receiver's control server over TCP. Commands are queued and
// sent one at a time; each gets its answer, or a failure, through its
// callback on the thread's event loop, so that a window never waits on the
// radio. A command may take the timeout in all, connecting included; a
// connection that dropped or timed out is made again by the next command.

#include <QObject>
#include <QTcpSocket>
#include <QTimer>
#include <deque>
#include <functional>
#include <string>

#include "receiver/ReceiverProtocol.h"

namespace corvex {

class ReceiverLink : public QObject {
    Q_OBJECT

public:
    // Every failure's `problem` names the place and the reason.
    using Done = std::function<void(const ReceiverAnswer&)>;

    explicit ReceiverLink(ReceiverPlace place, int timeoutMs = kReceiverCommandTimeoutMs, QObject* parent = nullptr);

    const ReceiverPlace& Place() const { return place_; }
    // "f": the frequency in Hz.
    void ReadFrequency(Done done);
    // "F <Hz>".
    void SetFrequency(int64_t hz, Done done);
    // A command is sent or waiting.
    bool Busy() const { return !queue_.empty(); }

private:
    struct Command {
        std::string text;
        bool readsFrequency;
        Done done;
    };

    void Enqueue(Command command);
    void StartNext();
    void SendFront();
    void OnReadyRead();
    // Ends the command in flight with `problem` and drops the connection, so
    // that no late answer is taken for the next command's.
    void Fail(const std::string& reason);

    ReceiverPlace place_;
    int timeoutMs_;
    QTcpSocket socket_;
    QTimer timeout_;
    std::deque<Command> queue_;  // the front one is in flight
    bool sent_ = false;          // the front command has been written
    QByteArray received_;
};

// Sets the receiver at `placeText` to the channel `kHz` and reports a
// failure (no place set up, a channel off the band, no link, a refusal) as a
// message through `showMessage`. The link lives as long as `context`; the
// answer comes later. The one tune call of every window.
void TuneReceiver(const std::string& placeText, float kHz, QObject& context,
                  const std::function<void(const std::string&)>& showMessage,
                  int timeoutMs = kReceiverCommandTimeoutMs);

}  // namespace corvex
