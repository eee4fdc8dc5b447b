/*
 * How a catch struggle ends (CCharacterEntity::ResolveCatchStruggle): the caught character
 * escapes, or it loses and the catch plays on to its end. The characters, the frame events that
 * read the struggle and the tests use these names.
 */
#pragma once

constexpr int CATCH_ESCAPED = 1;
constexpr int CATCH_LOST = 2;
