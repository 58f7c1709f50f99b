#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test program under openbox on the X server that xvfb-run started: the
# window manager takes the screen first, and goes when the program has ended.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
i=0
while [ $i -lt 50 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    sleep 0.1
    i=$((i + 1))
done
"$@"
code=$?
kill $wm 2>/dev/null
wait $wm 2>/dev/null
exit $code
