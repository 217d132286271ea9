#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class SerializedData;

// The stored form of the save record, through TamrikToolkit::DataToJson and JsonToData: one
// compact JSON object with a member per field, named after the field, in field order. None of
// these needs an engine.

// The record as a JSON object. A float that is not finite is written as 0 (UnstorableValues
// says which).
void to_json(nlohmann::ordered_json& j, const SerializedData& record);
// Takes the members of J that name a field, in order; members that name no field are ignored.
// A value the field cannot hold (a wrong type, a number beyond the field's range) throws
// JsonFieldError before that field changes.
void from_json(const nlohmann::ordered_json& j, SerializedData& record);

// What to_json cannot store as it is, in plain English.
std::vector<std::string> UnstorableValues(const SerializedData& record);
// Money or a payment below 0: kept, since a stored record may rely on it, but worth a word.
std::vector<std::string> NegativeAmounts(const SerializedData& record);
