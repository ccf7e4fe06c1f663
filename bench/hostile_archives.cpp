// Reading stored files crafted to make the reader work far beyond their size
// (see tests/support/crafted_archives.h), at growing sizes up to the 64 MiB a
// stored file may hold, next to an ordinary archive of the same size. Each
// is read from a file as the application reads its archives at start; the
// time of every one must stay within a second, whether it is loaded or
// refused. The counter "loaded" tells which.
//
// Sizes are the file's bytes; the attacker's report started at 400 KB for a
// record of 200,000 keys referred to 10,000 times (21 s before the first
// screen).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>

#include "bench/bench_directory.h"
#include "platform/base/temporary_directory.h"
#include "platform/foundation/file_io.h"
#include "platform/foundation/keyed_archiver.h"
#include "platform/foundation/property_list.h"
#include "tests/support/crafted_archives.h"

namespace {

// Reads the archive in `bytes` from a file, as the application does, once per iteration.
void readArchive(benchmark::State& state, const std::string& bytes, const platform::RecordType& type) {
    platform::TemporaryDirectory dir(benchDirectoryPrefix());
    const auto path = dir.path() / "Crafted.dat";
    if (!platform::writeFileAtomically(path, bytes)) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    bool loaded = false;
    for (auto _ : state) {
        platform::RecordPtr record = platform::KeyedUnarchiver::unarchiveFile(path, type);
        loaded = record != nullptr;
        benchmark::DoNotOptimize(record);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["loaded"] = loaded ? 1 : 0;
}

// Scale 1 is the attacker's first file; the largest stays under 64 MiB.
constexpr std::size_t scales[] = {1, 4, 16, 64};

void wideSharedRecord(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, crafted::wideSharedRecord(200'000 * scale / 4, 10'000 * scale), crafted::Holder::type());
}

// One collection of `size` members (times the scale) that the holder's
// values refer to 10,000 times (times the scale).
void readSharedCollection(benchmark::State& state, crafted::Collection kind, std::size_t size) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, crafted::sharedCollection(kind, size * scale, 10'000 * scale), crafted::Holder::type());
}

void sharedList(benchmark::State& state) { readSharedCollection(state, crafted::Collection::List, 100'000); }
void sharedDictionary(benchmark::State& state) { readSharedCollection(state, crafted::Collection::Dictionary, 50'000); }
void sharedPlainObject(benchmark::State& state) {
    readSharedCollection(state, crafted::Collection::PlainObject, 50'000);
}

void longClassName(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, crafted::longClassName(10'000 * scale, 100'000 * scale), crafted::Holder::type());
}

void longOffsetTable(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, crafted::withLongOffsetTable(crafted::ordinaryArchive(10), 1'000'000 * scale), crafted::Holder::type());
}

void ordinaryArchive(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, crafted::ordinaryArchive(15'000 * scale), crafted::Holder::type());
}

// The platform's XML form of a binary property list.
std::string xmlFormOf(const std::string& binary) {
    platform::PlistNode node = platform::property_list::parseNode(binary);
    char* xml = nullptr;
    std::uint32_t length = 0;
    plist_to_xml(node.get(), &xml, &length);
    std::string bytes(xml, length);
    plist_to_xml_free(xml);
    return bytes;
}

// The same ordinary archive in the platform's XML form.
void ordinaryXmlArchive(benchmark::State& state) {
    const auto scale = static_cast<std::size_t>(state.range(0));
    readArchive(state, xmlFormOf(crafted::ordinaryArchive(5'000 * scale)), crafted::Holder::type());
}

// An XML archive of as many distinct short texts as its size allows:
// each one the XML reader takes in is a text of the binary form it makes.
void manyTextsXmlArchive(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    readArchive(state, xmlFormOf(crafted::manyTexts(count)), crafted::Holder::type());
}

void withScales(benchmark::internal::Benchmark* bench) {
    for (std::size_t scale : scales) bench->Arg(static_cast<std::int64_t>(scale));
    bench->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
}

}  // namespace

BENCHMARK(wideSharedRecord)->Apply(withScales);
BENCHMARK(sharedList)->Apply(withScales);
BENCHMARK(sharedDictionary)->Apply(withScales);
BENCHMARK(sharedPlainObject)->Apply(withScales);
BENCHMARK(longClassName)->Apply(withScales);
BENCHMARK(longOffsetTable)->Apply(withScales);
BENCHMARK(ordinaryArchive)->Apply(withScales);
// Scale 28 is the largest whose XML form stays under 64 MiB.
// 1.85 million texts make 54 MB, near the most nodes a property list may have.
BENCHMARK(manyTextsXmlArchive)->Arg(115'625)->Arg(462'500)->Arg(1'850'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
BENCHMARK(ordinaryXmlArchive)->Arg(1)->Arg(4)->Arg(16)->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);
