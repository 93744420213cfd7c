#pragma once
// --model FILE: a model file imported through the model importer, standing in the room beside the
// atoms with its default clip playing.

#include <string>

namespace AtomRoom {

// Loads the model (skeleton and skinning when it has bones), scales it to about 20 cm and stands it
// just under a metre ahead of the AR camera, right of centre, beside the demo atoms. The bone markers are
// hidden. An import failure is logged (naming the file and the cause) and false returned; nothing is left
// behind.
bool StandModel(const std::string& file);

} // namespace AtomRoom
