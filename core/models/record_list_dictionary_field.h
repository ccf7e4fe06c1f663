#pragma once
// A record field holding a dictionary from text keys to lists of records
// (`std::map<std::string, std::vector<std::shared_ptr<E>>>`). The records
// mechanism sees it as a dictionary value: each element record as the
// dictionary of its fields. Setting it from such a value (a reply, an
// archive read back, a copy) builds new element records field by field;
// an entry that is no list, and an element that is no dictionary, is left
// out. Usage in a field table:
//
//     recordListDictionaryField("lists", &M::lists)

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/records/json_mapping.h"
#include "platform/records/record.h"
#include "platform/records/record_ops.h"

namespace pelvar {

template <class E>
using RecordListDictionary = std::map<std::string, std::vector<std::shared_ptr<E>>>;

namespace detail {

template <class R, class E>
class RecordListDictionaryAccess final : public platform::records_detail::FieldAccess {
public:
    explicit RecordListDictionaryAccess(RecordListDictionary<E> R::*member) : member_(member) {}

    platform::Value get(const platform::Record& r) const override {
        platform::Dictionary out;
        for (const auto& [key, list] : static_cast<const R&>(r).*member_) {
            platform::List elements;
            elements.reserve(list.size());
            for (const auto& element : list) {
                if (element) elements.push_back(platform::recordToValue(*element));
            }
            out.emplace(key, std::move(elements));
        }
        return platform::Value(std::move(out));
    }

    void set(platform::Record& r, const platform::Value& v) const override {
        const platform::Dictionary* entries = v.dictionary();
        if (!entries) return;
        RecordListDictionary<E> built;
        for (const auto& [key, value] : *entries) {
            const platform::List* list = value.list();
            if (!list) continue;
            auto& elements = built[key];
            elements.reserve(list->size());
            for (const platform::Value& element : *list) {
                if (element.isDictionary()) elements.push_back(platform::recordFromJson<E>(element));
            }
        }
        static_cast<R&>(r).*member_ = std::move(built);
    }

    bool hasValue(const platform::Record&) const override { return true; }
    void clear(platform::Record& r) const override { (static_cast<R&>(r).*member_).clear(); }

private:
    RecordListDictionary<E> R::*member_;
};

// A stand-in member of the right shape for Field's dictionary constructor;
// the access object is replaced at once.
struct NoMember final : platform::RecordOf<NoMember> {
    platform::Value value;
    static const platform::RecordType& type() {
        static const auto table = platform::RecordType::of<NoMember>("NoMember", {});
        return table;
    }
};

}  // namespace detail

template <class R, class E>
platform::Field recordListDictionaryField(std::string name, RecordListDictionary<E> R::*member) {
    platform::Field field(std::move(name), &detail::NoMember::value, platform::FieldKind::Dictionary);
    field.access = std::make_shared<detail::RecordListDictionaryAccess<R, E>>(member);
    return field;
}

}  // namespace pelvar
