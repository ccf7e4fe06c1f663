#pragma once
// Builds a keyed archive from a fuzzer's input read as a small program, so
// that a few bytes make an archive of megabytes whose objects refer to each
// other as the fuzzer pleases: long lists and wide dictionaries shared many
// times, long texts and class names, records nested in records. Faults that
// grow with the file (work or memory far beyond its size) show as libFuzzer
// timeouts or out-of-memory reports, which inputs of a few kilobytes cannot
// reach. Every object and member refers only to objects made before it, or
// to one made after it when the program asks for a forward reference, so
// cycles are possible too.
//
// Program: one byte a step, its low three bits the operation, and one or two
// bytes of arguments:
//   0 n       a number
//   1 k c     a text of 2^(k % 21) characters c
//   2 k j     an NSArray of 2^(k % 18) references to object j
//   3 k j     an NSDictionary of 2^(k % 18) keys, each to object j
//   4 j k     a record (CraftedHolder or CraftedElement, by the step's high
//             bits) whose fields refer to objects j and k
//   5 k       a class entry whose name is 2^(k % 21) characters long
//   6 k j     an object of another class with 2^(k % 18) keys, each to object j
//   7 j       a forward reference: the next step's objects refer to j + count
// Object numbers are taken modulo the objects made so far; the root is the
// last record made (or the last object). Making stops at 16 MiB of members.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/crafted_archives.h"

namespace fuzzing {

inline std::string archiveFromProgram(const std::uint8_t* data, std::size_t size) {
    crafted::ArchiveBuilder b;
    const auto holderClass = b.classEntry("CraftedHolder");
    const auto elementClass = b.classEntry("CraftedElement");
    const auto arrayClass = b.classEntry("NSArray");
    const auto dictionaryClass = b.classEntry("NSDictionary");
    const auto otherClass = b.classEntry("SomeObject");
    std::uint64_t count = 6;  // "$null" and the five class entries
    std::uint64_t root = holderClass;
    std::uint64_t forward = 0;
    std::size_t budget = std::size_t{16} << 20;
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
    auto object = [&](std::uint8_t j) -> std::uint64_t { return forward ? count + forward : 1 + j % count; };
    auto spend = [&](std::size_t units) {
        if (units > budget) return false;
        budget -= units;
        return true;
    };
    while (at < size) {
        const std::uint8_t step = next();
        const std::uint8_t a = next();
        const std::uint8_t c = next();
        const std::size_t many = std::size_t{1} << (a % 18);
        switch (step & 7) {
        case 0: count = b.add(b.out.integer(a)) + 1; break;
        case 1: {
            const std::size_t length = std::size_t{1} << (a % 21);
            if (!spend(length)) return b.finish(root);
            count = b.add(b.out.text(std::string(length, static_cast<char>(c)))) + 1;
            break;
        }
        case 2:
            if (!spend(many)) return b.finish(root);
            count = b.array(arrayClass, std::vector<std::uint64_t>(many, object(c))) + 1;
            break;
        case 3: {
            if (!spend(many)) return b.finish(root);
            std::vector<crafted::ArchiveBuilder::Ref> keys;
            std::vector<crafted::ArchiveBuilder::Ref> values;
            for (std::size_t i = 0; i < many; ++i) {
                keys.push_back(b.uid(b.add(b.out.text("k" + std::to_string(i)))));
                values.push_back(b.uid(object(c)));
            }
            count = b.object(dictionaryClass, {{b.key("NS.keys"), b.out.array(keys)}, {b.key("NS.objects"), b.out.array(values)}}) + 1;
            break;
        }
        case 4: {
            const bool holder = (step & 8) != 0;
            const auto first = object(a);
            const auto second = object(c);
            root = b.object(holder ? holderClass : elementClass,
                            holder ? crafted::ArchiveBuilder::Entries{{b.key("items"), b.uid(first)}, {b.key("values"), b.uid(second)}}
                                   : crafted::ArchiveBuilder::Entries{{b.key("name"), b.uid(first)}, {b.key("count"), b.uid(second)}});
            count = root + 1;
            break;
        }
        case 5: {
            const std::size_t length = std::size_t{1} << (a % 21);
            if (!spend(length)) return b.finish(root);
            count = b.classEntry(std::string(length, 'C')) + 1;
            break;
        }
        case 6: {
            if (!spend(many)) return b.finish(root);
            crafted::ArchiveBuilder::Entries entries;
            for (std::size_t i = 0; i < many; ++i) entries.emplace_back(b.key("f" + std::to_string(i)), b.uid(object(c)));
            count = b.object(otherClass, std::move(entries)) + 1;
            break;
        }
        case 7: forward = 1 + a % 4; continue;
        }
        forward = 0;
    }
    return b.finish(root);
}

}  // namespace fuzzing
