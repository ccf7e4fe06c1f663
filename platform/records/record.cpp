#include "platform/records/record.h"

#include "platform/records/record_ops.h"

namespace platform {
namespace {

std::vector<RecordPtr> copiesOf(std::vector<RecordPtr> elements) {
    for (auto& element : elements) {
        if (element) element = copyRecord(*element);
    }
    return elements;
}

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
        out += element ? describe(*element) : "null";
    }
    return out + "]";
}

}  // namespace

const Field* RecordType::field(std::string_view fieldName) const {
    for (const Field& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

RecordPtr copyRecord(const Record& source) {
    const RecordType& type = source.recordType();
    RecordPtr copy = type.make();
    for (const Field& field : type.fields) {
        const auto& access = *field.access;
        switch (field.kind) {
        case FieldKind::Record: {
            RecordPtr nested = access.record(source);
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
            access.set(*copy, access.get(source));
            break;
        }
    }
    return copy;
}

RecordPtr makePlainRecord(const RecordType& type) {
    RecordPtr record = type.make();
    clearRecord(*record);
    return record;
}

void clearRecord(Record& record) {
    for (const Field& field : record.recordType().fields) field.access->clear(record);
}

Value recordToValue(const Record& record, bool includeSecrets) {
    Dictionary out;
    for (const Field& field : record.recordType().fields) {
        if (field.secret && !includeSecrets) continue;
        const auto& access = *field.access;
        if (!access.hasValue(record)) continue;
        switch (field.kind) {
        case FieldKind::Record:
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

std::string describe(const Record& record) {
    const RecordType& type = record.recordType();
    std::string out = type.name + " {";
    bool first = true;
    for (const Field& field : type.fields) {
        out += first ? "" : ", ";
        first = false;
        out += field.name + ": ";
        const auto& access = *field.access;
        if (field.secret) {
            out += access.hasValue(record) ? "(hidden)" : "null";
            continue;
        }
        switch (field.kind) {
        case FieldKind::Record: {
            RecordPtr nested = access.record(record);
            out += nested ? describe(*nested) : "null";
            break;
        }
        case FieldKind::RecordList: out += describeList(access.records(record)); break;
        case FieldKind::RecordListDictionary: {
            out += "{";
            bool firstKey = true;
            for (const auto& [key, elements] : access.recordLists(record)) {
                out += firstKey ? "" : ", ";
                firstKey = false;
                out += key + ": " + describeList(elements);
            }
            out += "}";
            break;
        }
        default:
            out += access.get(record).description();
            break;
        }
    }
    return out + "}";
}

}  // namespace platform
