/*
 * Constructs the text asset, moving a given string into its field.
 */
#include "Resources/TextAsset.h"

namespace Engine {

TextAsset::TextAsset() = default;
TextAsset::TextAsset(std::string text_) : text(std::move(text_)) {}
TextAsset::~TextAsset() = default;

}  // namespace Engine
