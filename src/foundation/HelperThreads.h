#pragma once
// Threads kept for the life of the program that share out work in pieces
// with the thread that needs it: kept from map to map, because starting
// threads for each outline file of each map cost up to half a millisecond.
//
// The work handed over last is done first: it is the one a drawing waits
// for now, while work handed over earlier is for later (the next file of
// the same map). The thread that needs the work does its pieces too, so it
// gets done on a machine of one core, or when no thread can be started.

#include <cstddef>

namespace corvex {

// Work in pieces, each done by whichever thread takes it first.
class SharedWork {
public:
    // Does the next piece nobody has taken yet; false when none is left.
    // Called on several threads at once.
    virtual bool DoNextPiece() = 0;

protected:
    SharedWork() = default;
    ~SharedWork() = default;
    SharedWork(const SharedWork&) = delete;
    SharedWork& operator=(const SharedWork&) = delete;

private:
    friend class HelperPool;
    int helpersIn_ = 0;  // helpers doing a piece of it, under the pool's lock
};

// How many helpers work is shared with: one for each core this process may
// run on but one, at most three. The drawing that needs the work is the
// long pole from there on: more helpers only cost it wake-ups and moving
// their results between the cores' caches (a new home's map on fifteen
// cores took 8.2 ms with three helpers and 9.0 ms with fourteen).
std::size_t HelperThreadCount();
// The cores this process may run on, at least 1.
std::size_t UsableCores();

// Has the helpers take pieces of `work`, before the work handed over
// earlier, until it has none left. `work` must be taken back before it goes.
void ShareWithHelpers(SharedWork& work);

// Takes `work` back from the helpers: once this returns, none of them does
// or will do any piece of it. The pieces left undone stay undone.
void TakeBackFromHelpers(SharedWork& work);

}  // namespace corvex
