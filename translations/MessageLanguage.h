// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The language of the messages. The windows speak Russian whatever the
// locale; the batch tool speaks the user's language, Russian or English.
namespace MessageLanguage {

// Russian throughout: the class file's messages too, which are written in
// English.
void installRussian();
// Russian when the user's locale asks for it, English otherwise: the core's
// Russian messages then come in English too, so that no line mixes the two.
void installForUser();
bool userSpeaksRussian();

} // namespace MessageLanguage
