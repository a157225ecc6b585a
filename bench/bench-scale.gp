# The plot of build/bench-scale.svg: cost per entry against registry size, both on log scales,
# for the walk through the plug-in and the XML route. Called by bench/run_benchmarks.sh with
# -e "data='...'; out='...'".
set terminal svg size 760,460 dynamic enhanced font "sans,12" background "white"
set output out
set title "Cost per registry entry as the registry grows"
set xlabel "entries in the registry (generated, 8 properties an entry)"
set ylabel "microseconds per entry"
set logscale x 10
set logscale y 10
set xrange [700:140000]
set format x "10^{%L}"
set grid
set yrange [0.1:1000]
set key top right box opaque
plot data using 1:3 with linespoints lw 2 pt 7 title "ioreg -a XML serialised and parsed back (libplist)", \
     data using 1:2 with linespoints lw 2 pt 5 title "walk through the plug-in: Name, IOClass, Path, Properties"
