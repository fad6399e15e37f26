// A small skeleton shared by the skeleton tests: root -> body -> arm, one hand bone, three
// slots, a default and a "noel" skin, and clips for sampling, looping and events.
#pragma once

#include <string>

#include "engine/skeleton/SkeletonJson.h"

namespace mf::test {

// List positions matter here as much as names: tests read bone 1 and slot 0 as the body, and the
// parser tests address entries by index, so insert new bones, slots or clips at the end. A parent
// has to be listed before its children. The "noel" skin redefines only the cap, which leaves the
// torso to the default skin. In "attack", events sit at both ends of the clip, at 0 and at 1 s, to
// exercise the loop boundary.
inline const char* kSkeletonFixture = R"({
  "name": "fixture",
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 0, "y": 1},
    {"name": "arm", "parent": "body", "x": 0.5, "y": 0, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 1, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "torso", "color": "#FFFFFF"},
    {"name": "hat", "bone": "body", "attachment": "cap"},
    {"name": "fx", "bone": "hand"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"torso": {"shape": "rect", "width": 1, "height": 2, "color": "#FF0000"}},
      "hat": {"cap": {"shape": "circle", "radius": 0.2, "color": "#0000FF"}},
      "fx": {"spark": {"shape": "polygon", "points": [[0,0],[1,0],[0,1]]}}
    }},
    {"name": "noel", "attachments": {
      "hat": {"cap": {"shape": "polygon", "points": [[-0.2,0],[0.2,0],[0,0.5]], "color": "#FF0000"}}
    }}
  ],
  "events": [{"name": "hit"}, {"name": "start"}, {"name": "end"}],
  "animations": [
    {"name": "move", "duration": 2, "bones": [
      {"bone": "body", "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 2, "y": 0},
                                      {"time": 2, "x": 2, "y": 4}],
                       "rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1, "angle": 90}]}
    ], "slots": [
      {"slot": "fx", "attachment": [{"time": 0.5, "name": "spark"}, {"time": 1.5, "name": null}]},
      {"slot": "body", "color": [{"time": 0, "color": "#000000"}, {"time": 2, "color": "#FFFFFF"}]}
    ]},
    {"name": "attack", "duration": 1, "events": [
      {"time": 0, "name": "start"}, {"time": 0.4, "name": "hit"}, {"time": 1, "name": "end"}
    ]}
  ]
})";

// Goes through the real parser, so a mistake in the text above breaks the tests that use it too.
// The file name is only a label for error messages; nothing is read from disk.
inline SkeletonDataPtr FixtureData() {
    return SkeletonJson::ParseText(kSkeletonFixture, "fixture.json");
}

}  // namespace mf::test
