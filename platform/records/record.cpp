/*
 * Implements the generic record operations by walking a type's field table and dispatching on each
 * field's kind. Record-holding kinds go through the record accessors and recurse into nested
 * records; every other kind goes through get/set as a Value. copyRecord rebuilds nested records
 * deeply, recordToValue builds a Dictionary, and describe/describeFields produce printable text
 * with secret fields hidden. The helpers in the anonymous namespace handle the record-list cases
 * shared by these functions.
 */
#include "platform/records/record.h"

#include "platform/records/record_ops.h"

namespace platform {
namespace {

// Takes the vector by value and replaces each non-null pointer with a deep copy. Null entries stay
// null in place.
std::vector<RecordPtr> copiesOf(std::vector<RecordPtr> elements) {
    for (auto& element : elements) {
        if (element) element = copyRecord(*element);
    }
    return elements;
}

// Null elements are dropped, so the list can be shorter than the field.
List valuesOf(const std::vector<RecordPtr>& elements, bool includeSecrets) {
    List list;
    list.reserve(elements.size());
    for (const auto& element : elements) {
        if (element) list.push_back(recordToValue(*element, includeSecrets));
    }
    return list;
}

std::string describeList(const std::vector<RecordPtr>& elements) {
    std::string out = "[";
    bool first = true;
    for (const auto& element : elements) {
        out += first ? "" : ", ";
        first = false;
        // Unlike valuesOf, a null element prints as "null", so positions match the field.
        out += element ? describe(*element) : "null";
    }
    return out + "]";
}

}  // namespace

// Linear search in table order; with duplicate names the first row wins.
const Field* RecordType::field(std::string_view fieldName) const {
    for (const Field& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

RecordPtr copyRecord(const Record& source) {
    const RecordType& type = source.recordType();
    // make() gives the type's initial values, but every field in the table is overwritten below.
    // Only members outside the table keep those values.
    RecordPtr copy = type.make();
    for (const Field& field : type.fields) {
        const auto& access = *field.access;
        switch (field.kind) {
        case FieldKind::Record: {
            RecordPtr nested = access.record(source);
            // A null nested record stays null; a non-null one is copied deeply, never shared.
            access.setRecord(*copy, nested ? copyRecord(*nested) : nullptr);
            break;
        }
        case FieldKind::RecordList: access.setRecords(*copy, copiesOf(access.records(source))); break;
        case FieldKind::RecordListDictionary: {
            RecordLists lists = access.recordLists(source);
            for (auto& [key, elements] : lists) elements = copiesOf(std::move(elements));
            access.setRecordLists(*copy, lists);
            break;
        }
        default:
            // get() already returns a fresh Value, so take() can move it in without a second copy.
            access.take(*copy, access.get(source));
            break;
        }
    }
    return copy;
}

RecordPtr makePlainRecord(const RecordType& type) {
    RecordPtr record = type.make();
    // Overwrites the initial values that make() gave, leaving null, 0, false and no elements.
    clearRecord(*record);
    return record;
}

void clearRecord(Record& record) {
    for (const Field& field : record.recordType().fields) field.access->clear(record);
}

Value recordToValue(const Record& record, bool includeSecrets) {
    Dictionary out;
    for (const Field& field : record.recordType().fields) {
        // Secret fields are skipped before anything about them is read.
        if (field.secret && !includeSecrets) continue;
        const auto& access = *field.access;
        // Only null Values and absent nested records are skipped. Scalars and record lists always
        // count as holding a value, so false, 0 and [] are still written.
        if (!access.hasValue(record)) continue;
        switch (field.kind) {
        case FieldKind::Record:
            // hasValue() above guarantees the nested pointer is non-null here.
            out[field.name] = recordToValue(*access.record(record), includeSecrets);
            break;
        case FieldKind::RecordList: out[field.name] = valuesOf(access.records(record), includeSecrets); break;
        case FieldKind::RecordListDictionary: {
            Dictionary lists;
            for (const auto& [key, elements] : access.recordLists(record))
                lists.emplace(key, valuesOf(elements, includeSecrets));
            out[field.name] = std::move(lists);
            break;
        }
        default:
            out[field.name] = access.get(record);
            break;
        }
    }
    return out;
}

std::vector<std::pair<std::string, std::string>> describeFields(const Record& record) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Field& field : record.recordType().fields) {
        const auto& access = *field.access;
        std::string text;
        if (field.secret) {
            // A secret shows only whether it holds something, never its contents.
            text = access.hasValue(record) ? "(hidden)" : "null";
        } else {
            switch (field.kind) {
            case FieldKind::Record: {
                RecordPtr nested = access.record(record);
                text = nested ? describe(*nested) : "null";
                break;
            }
            case FieldKind::RecordList: text = describeList(access.records(record)); break;
            case FieldKind::RecordListDictionary: {
                text = "{";
                bool firstKey = true;
                for (const auto& [key, elements] : access.recordLists(record)) {
                    text += firstKey ? "" : ", ";
                    firstKey = false;
                    text += key + ": " + describeList(elements);
                }
                text += "}";
                break;
            }
            default: text = access.get(record).description(); break;
            }
        }
        out.emplace_back(field.name, std::move(text));
    }
    return out;
}

std::string describe(const Record& record) {
    std::string out = record.recordType().name + " {";
    bool first = true;
    for (const auto& [name, text] : describeFields(record)) {
        out += first ? "" : ", ";
        first = false;
        out += name + ": " + text;
    }
    return out + "}";
}

}  // namespace platform
