/*
 * Times 64-byte records sent within one process, over a bare Unix socket pair and through two
 * PipeTerminal ends, and sets a goal for the ratio. Both benchmarks share one send loop, which
 * writes a batch and then blocks on a semaphore that the receiving side releases. So a new batch
 * starts only after the last one has arrived.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <semaphore>
#include <string>
#include <thread>

#include "support/Goals.h"
#include "vek/ipc/PipeTerminal.h"
#include "vek/platform/Descriptor.h"

namespace VEK::Objects {
namespace {

constexpr int kBatch = 10'000;
constexpr size_t kRecordSize = 64;
const std::string kCommand = "data";
// Command, colon, payload and form feed make up a record: 4 + 1 + 58 + 1 = 64 bytes.
const std::string kPayload(kRecordSize - kCommand.size() - 2, 'x');

/// Both sides time a batch from its first write until its last record has been received.
std::counting_semaphore<> batchesReceived(0);

template <class SendOne>
void SendBatches(benchmark::State& state, SendOne sendOne) {
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) sendOne();
        batchesReceived.acquire();
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BareSocketRecords(benchmark::State& state) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return state.SkipWithError("no socket");
    const Platform::Descriptor in(ends[0]), out(ends[1]);
    const std::jthread reader([&] {
        char block[4096];
        size_t total = 0;
        for (ssize_t count = 0; (count = read(in.Number(), block, sizeof block)) > 0;) {
            total += count;
            // A read may split a record, but it cannot run past the end of a batch, as the next is
            // not yet sent. The total therefore lands exactly on each multiple of 640,000.
            if (total % (kBatch * kRecordSize) == 0) batchesReceived.release();
        }
    });
    const std::string record = kCommand + ':' + kPayload + '\f';
    SendBatches(state, [&] { send(out.Number(), record.data(), record.size(), 0); });
    // Makes `read` return 0 and so ends the reader. Without it the `jthread`, destroyed before the
    // descriptors, would wait for ever in its join.
    shutdown(out.Number(), SHUT_WR);
}
BENCHMARK(BareSocketRecords)->UseRealTime();

void TerminalRecords(benchmark::State& state) {
    PipeTerminal server(true), client(false);
    server.RegisterCommandCallback(kCommand.c_str(), [](const KStringA&, const KStringA&) {
        static size_t total = 0;
        // The count carries over between runs, and stays in step because each run sends whole
        // batches.
        if (++total % kBatch == 0) batchesReceived.release();
        return true;
    });
    for (PipeTerminal* const terminal : {&server, &client}) {
        terminal->PID(getpid());
        terminal->Start();
    }
    if (!client.IsConnected()) return state.SkipWithError("no connection");
    SendBatches(state, [&] { client.Send(kCommand.c_str(), kPayload.c_str()); });
}
BENCHMARK(TerminalRecords)->UseRealTime();

const Bench::Goal kRecordsGoal("64-byte records through a PipeTerminal, against a bare socket",
                               "TerminalRecords", Bench::Goal::kTimeAtMost, 2, "BareSocketRecords");

}  // namespace
}  // namespace VEK::Objects
