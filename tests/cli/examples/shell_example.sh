rux 2000 20 4 --stats                                     # the summary alone
rux 2000 20 4 --format mtx --output net.mtx               # Matrix Market file
rux 2000 20 4 --format graphml --output net.graphml       # GraphML, worlds included
rux 500 5 4 --count 3 --format mtx --output 'run-%d.mtx'  # run-1.mtx .. run-3.mtx
rux 2000 20 4 | awk '!/^#/ { d[$1]++; d[$2]++ } END { for (n in d) if (d[n] > m) m = d[n]; print "max degree", m }'
