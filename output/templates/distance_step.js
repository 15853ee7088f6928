if (i>0) {mkr[i].dis=dx+haversine(mkr[i-1].lat,mkr[i-1].lng,mkr[i].lat,mkr[i].lng);dx=mkr[i].dis};
