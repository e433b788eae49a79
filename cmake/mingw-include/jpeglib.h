/* JUCE's image loader includes jpeglib.h inside a namespace of its own and then names the
   library's boolean type in that namespace. With MinGW the Windows headers have already declared
   the type globally, so the library's configuration header leaves it out; declaring it again here,
   as the same type, puts it where JUCE looks for it. */
typedef unsigned char boolean;
#include_next <jpeglib.h>
