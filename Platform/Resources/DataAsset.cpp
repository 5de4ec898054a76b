/*
 * Base record that lists no fields, so a subclass overrides Reflect to read any.
 */
#include "Resources/DataAsset.h"

namespace Engine {

DataAsset::DataAsset() = default;
DataAsset::~DataAsset() = default;

void DataAsset::Reflect(Reflector& r) { (void)r; }

}  // namespace Engine
