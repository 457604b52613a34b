// SPDX-FileCopyrightText: 2026 hyperbola-quiz contributors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window icon's pixels as XPM rows, one string per row, so the design stays readable and
// editable by hand. Same palette letters at every size.

namespace quiz::ui {

// clang-format off
static const char *const icon16_xpm[] = {
    // width height colours chars-per-pixel
    "16 16 12 1",
    "  c None", // transparent
    ". c #000000", // outline
    "d c #505050", // disc rim
    "g c #8c8c8c", // disc
    "s c #c8c8c8", // silver ring
    "l c #e8e8e8", // shine
    "w c #ffffff", // sheet
    "q c #dcdce6", // sheet shade
    "r c #e02020", // red square
    "R c #ff8c8c", // red highlight
    "G c #10a030", // spark
    "h c #90f0a0", // spark centre
    "  G   ....      ",
    "  G   .Rr.      ",
    "GGhGG .rr.      ",
    "  G   ....      ",
    "  G     .....   ",
    "   ......www..  ",
    " ..dddd.wwww.q. ",
    " .dgsss.wwwww...",
    ".dgsggg.wwwwwwq.",
    ".dsglll.w.wwwwq.",
    ".dsgl.l.wwwwwwq.",
    ".dsglll.wwwwwwq.",
    ".dgsggg.wwwwwwq.",
    " .dgsss.wwwwqqq.",
    " ..dddd.qqqq....",
    "   .........    ",
};

// The first string steers the reading of all the others: 32 columns, 32 rows, 13 colour lines, one
// character per pixel, so 1 + 13 + 32 = 46 strings. The array carries no length of its own, so a
// row or colour added or removed without changing these numbers makes colours read as pixels, or
// the reading run past the end. One colour more than the 16-pixel icon's 12, because the page curl
// needs its own dark tone, "p". Letters are case-sensitive: "r" and "R" are two different reds.
// Being static, the array is private to each source file that includes the header.
static const char *const icon32_xpm[] = {
    // width height colours chars-per-pixel
    "32 32 13 1",
    "  c None", // transparent
    ". c #000000", // outline
    "d c #505050", // disc rim
    "g c #8c8c8c", // disc
    "s c #c8c8c8", // silver ring
    "l c #e8e8e8", // shine
    "w c #ffffff", // sheet
    "p c #b4b4c4", // curl, dark
    "q c #dcdce6", // sheet shade
    "r c #e02020", // red square
    "R c #ff8c8c", // red highlight
    "G c #10a030", // spark
    "h c #90f0a0", // spark centre
    "                                ",
    "   G                            ",
    "   G    ......                  ",
    "  GhG   .Rrrr.                  ",
    "GGhhhGG .rrrr.                  ",
    "  GhG   .rrrr.                  ",
    "   G    .rrrr.  .........       ",
    "   G    ......  .wwwwwww..      ",
    "                .wwwwwwq.q.     ",
    "         ....  .wwwwwwwq.pq.    ",
    "      ...dddd...wwwwwwwqq.pq.   ",
    "     .ddddggddd.wwwwwwwwqq.pq.  ",
    "   ..dllgggggg.wwwwwwwwwwqq.... ",
    "   .dlggssssss.wwwwwwwwwwwwwwq. ",
    "  .dlggsgggggg.www..wwwwwwwwwq. ",
    " .dlggsggggggg.www..wwwwwwwwwq. ",
    " .dlgsgggssssg.wwwwwwwwwwwwwwq. ",
    " .dgsgggsggggs.wwwwwwwwwwwwwwq. ",
    ".ddgsggsgllllg.wwwwwwwwwwwwwwq. ",
    ".dggsggsgl..lg.wwwwwwwwwwwwwwq. ",
    ".dggsggsgl..lg.wwwwwwwwwwwwwwq. ",
    ".ddgsggsgllllg.wwwwwwwwwwwwwwq. ",
    " .dgsgggsggggs.wwwwwwwwwwwwwwq. ",
    " .dggsgggssssg.wwwwwwwwwwwwwwq. ",
    " .ddggsggggggg.wwwwwwwwwwwwwwq. ",
    "  .dgggsggggggs.wwwwwwwwwwwwwq. ",
    "   .dgggssssssg.wwwwwwwwwwwwwq. ",
    "   ..ddgggggggg.wwwwwwwwwqqqqq. ",
    "     .ddddggdddd.wwwwwwqq...... ",
    "      ...dddd....qqqqqq..       ",
    "         ....    ......         ",
    "                                ",
};

// Drawn afresh for its size, not scaled up at run time, so a change to the design has to be made
// by hand in each array. The small black block on the sheet shows the proportion kept: 1 pixel
// square at size 16, 2 at 32, 3 here and 4 at 64, which is the size divided by 16. Every pixel row
// must be exactly 48 characters, and spaces count as transparent pixels, so the trailing blanks
// cannot be trimmed. The blank first and last rows count towards the height of 48 as well. In
// total there are 1 + 13 + 48 = 62 strings.
static const char *const icon48_xpm[] = {
    // width height colours chars-per-pixel
    "48 48 13 1",
    "  c None", // transparent
    ". c #000000", // outline
    "d c #505050", // disc rim
    "g c #8c8c8c", // disc
    "s c #c8c8c8", // silver ring
    "l c #e8e8e8", // shine
    "w c #ffffff", // sheet
    "p c #b4b4c4", // curl, dark
    "q c #dcdce6", // sheet shade
    "r c #e02020", // red square
    "R c #ff8c8c", // red highlight
    "G c #10a030", // spark
    "h c #90f0a0", // spark centre
    "                                                ",
    "     G                                          ",
    "     G                                          ",
    "    GhG     .........                           ",
    "    GhG     .RRrrrrr.                           ",
    "  GGhhhGG   .RRrrrrr.                           ",
    "GGhhhhhhhGG .rrrrrrr.                           ",
    "  GGhhhGG   .rrrrrrr.                           ",
    "    GhG     .rrrrrrr.                           ",
    "    GhG     .rrrrrrr.    .............          ",
    "     G      .rrrrrrr.   .wwwwwwwwwwq.q.         ",
    "     G      .........   .wwwwwwwwwwq.pq.        ",
    "                       .wwwwwwwwwwqq.ppq.       ",
    "                       .wwwwwwwwwwwqq.ppq.      ",
    "              .....    .wwwwwwwwwwwwqq.ppq.     ",
    "          ....ddddd.....wwwwwwwwwwwwwqq.ppq.    ",
    "        ..dddddddddddd.wwwwwwwwwwwwwwwqq.ppq.   ",
    "       .dddddlgggggddd.wwwwwwwwwwwwwwwwqq.ppq.  ",
    "      .dddllllgggggggg.wwwwwwwwwwwwwwwwqq...... ",
    "     .dddllggggggggggg.wwwwwwwwwwwwwwwwwwwwwwq. ",
    "    .ddlllggsssssssssg.wwwwwwwwwwwwwwwwwwwwwwq. ",
    "   .ddllgggsssgggggsss.ww...wwwwwwwwwwwwwwwwwq. ",
    "  .dddlggsssgggggggggs.ww...wwwwwwwwwwwwwwwwwq. ",
    "  .ddllgssggggggggggg.www...wwwwwwwwwwwwwwwwwq. ",
    " .ddllggsgggggsssssgg.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    " .ddlggssgggsssssssss.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    " .ddlgssgggsssgggggss.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    " .dllgssgggssgglllggs.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    ".ddlggsgggssgglllllgg.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    ".ddlggsgggssgll...llg.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    ".ddlggsgggssgll...llg.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    ".ddlggsgggssgll...llg.wwwwwwwwwwwwwwwwwwwwwwwq. ",
    ".ddlggsgggssgglllllggs.wwwwwwwwwwwwwwwwwwwwwwq. ",
    " .dllgssgggssgglllggss.wwwwwwwwwwwwwwwwwwwwwwq. ",
    " .ddlgssgggsssgggggsss.wwwwwwwwwwwwwwwwwwwwwwq. ",
    " .ddlggssgggsssssssssg.wwwwwwwwwwwwwwwwwwwwwwq. ",
    " .ddllggsgggggsssssggg.wwwwwwwwwwwwwwwwwwwwwwq. ",
    "  .ddgggssgggggggggggg.wwwwwwwwwwwwwwwwwwwwwwq. ",
    "  .dddgggsssgggggggggs.wwwwwwwwwwwwwwwwwwwwwwq. ",
    "   .dddggggsssgggggsssg.wwwwwwwwwwwwwwwwwwwwwq. ",
    "    .dddggggsssssssssgg.wwwwwwwwwwwwwwwwwwwwwq. ",
    "     .dddgggggggggggggg.wwwwwwwwwwwwwwwwwwwqqq. ",
    "      .ddddgggggggggggd.wwwwwwwwwwwwqqqqqqq.... ",
    "       .ddddddgggggddddd.wwwwqqqqqqq.......     ",
    "        ..ddddddddddddd..wqqq.......            ",
    "          ....ddddd....  ....                   ",
    "              .....                             ",
    "                                                ",
};

// Holds 1 + 13 + 64 = 78 strings. Some details differ from the smaller sizes instead of growing in
// step: the shaded right edge of the sheet is three "q" wide where sizes 32 and 48 have one, and
// the disc's centre is 5 pixels wide by 4 high, not square. That centre is drawn with "." and so
// is opaque black; a space there would let the background show through. One blank row lies above
// the drawing and two below it, and all three are needed to make up the 64 rows that the first
// string promises.
static const char *const icon64_xpm[] = {
    // width height colours chars-per-pixel
    "64 64 13 1",
    "  c None", // transparent
    ". c #000000", // outline
    "d c #505050", // disc rim
    "g c #8c8c8c", // disc
    "s c #c8c8c8", // silver ring
    "l c #e8e8e8", // shine
    "w c #ffffff", // sheet
    "p c #b4b4c4", // curl, dark
    "q c #dcdce6", // sheet shade
    "r c #e02020", // red square
    "R c #ff8c8c", // red highlight
    "G c #10a030", // spark
    "h c #90f0a0", // spark centre
    "                                                                ",
    "       G                                                        ",
    "       G                                                        ",
    "       G                                                        ",
    "      GGG       ............                                    ",
    "      GhG       .RRRrrrrrrr.                                    ",
    "      GhG       .RRRrrrrrrr.                                    ",
    "   GGGGhGGGG    .RRrrrrrrrr.                                    ",
    "GGGGhhhhhhhhGGG .rrrrrrrrrr.                                    ",
    "   GGGGhhGGG    .rrrrrrrrrr.                                    ",
    "      GhG       .rrrrrrrrrr.                                    ",
    "      GhG       .rrrrrrrrrr.                                    ",
    "      GhG       .rrrrrrrrrr.                                    ",
    "       G        .rrrrrrrrrr. ......................             ",
    "       G        .rrrrrrrrrr. .......................            ",
    "       G        ............ ..qqqqqqqqqqqqqqqqqq.p..           ",
    "                             ..qwwwwwwwwwwwwwwwww.pp..          ",
    "                              .qwwwwwwwwwwwwwwwww.ppp..         ",
    "                              .qwwwwwwwwwwwwwwwww.pppp..        ",
    "                              .qwwwwwwwwwwwwwwwww.ppppp..       ",
    "                ...........   .qwwwwwwwwwwwwwwwww.pppppp..      ",
    "             ...ddddddddddd....qwwwwwwwwwwwwwwwww.ppppppp..     ",
    "          ...ddddddddddddddddd.qwwwwwwwwwwwwwwwww.pppppppp..    ",
    "         ..ddddddddddddddddddd.qwwwwwwwwwwwwwwwww.ppppppppp..   ",
    "       ..dddddddgglggggggggddd..qwwwwwwwwwwwwwwww............   ",
    "      ..dddddggllllsssssgggggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "     .dddddggllllllsssssssssgg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "     .ddddgllllllllgggggggsssg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "    .ddddgllllllllggggggggggss..qw....wwwwwwwwwwwwwwwwwwwqqq.   ",
    "   .ddddglllllllgggsssssgggggg..qw....wwwwwwwwwwwwwwwwwwwqqq.   ",
    "   .dddgllllllggsssssssssssggg..qw....wwwwwwwwwwwwwwwwwwwqqq.   ",
    "  .ddddglllllggsssgggggggsssgg..qw....wwwwwwwwwwwwwwwwwwwqqq.   ",
    " ..dddglllllggssgggggggggggssg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    " .dddggllllggssgggggggggggggss..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    " .dddglllllgssgggggggggggggggs..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".ddddggsllgssggggggggggggggggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddgggsgggssggggglllllllggggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddgggsgggsggggglllllllllgggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddggssggssgggglllllllllllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddggssggssgggglll.....lllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddggssggssgggglll.....lllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddggssggssgggglll.....lllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddggssggssgggglll.....lllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddgggsgggsgggglllllllllllggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddgggsgggssgggglllllllllgggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".dddgggssggssggggglllllllggggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    ".ddddggssgggssgggggggggggggggs..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    " .dddgggssgggssgggggggggggggss..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    " .dddggggsggggssgggggggggggssg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    " ..dddgggssggggsssgggggggsssgg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "  .ddddgggssggggsssssssssssggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "   .dddggggssggggggsssssgggggg..qwwwwwwwwwwwwwwwwwwwwwwwwqqq.   ",
    "   .ddddggggsssgggggggggggggss..qwwwwwwwwwwwwwwwwwwwwqqqqqqq.   ",
    "    .ddddgggggsssgggggggggsssg.qwwwwwwwwqqqqqqqqqqqqqqqqqqqq.   ",
    "     .ddddgggggsssssssssssssgg.qwwwwqqqqqqqqqqqqqqqqqqqqq....   ",
    "     .dddddggggggggsssssgggggg.qwwqqqqqqqqqqqqqq...........     ",
    "      ..dddddggggggggggggggggg.qqqqqqqq...............          ",
    "       ..dddddddgggggggggggdd..qqqqq......                      ",
    "         ..dddddddddddddddddd..qq.....                          ",
    "          ...dddddddddddddddd......                             ",
    "             ...ddddddddddd.....                                ",
    "                ...........                                     ",
    "                                                                ",
    "                                                                ",
};
// clang-format on

} // namespace quiz::ui
