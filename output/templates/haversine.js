function haversine(lat0,lng0,lat1,lng1)
 {var R=1000*6371.071;var rlat1=lat0*(Math.PI/180);var rlat2=lat1*(Math.PI/180);var difflat=rlat2-rlat1;var difflon=(lng1-lng0)*(Math.PI/180);
var d=2*R*Math.asin(Math.sqrt(Math.sin(difflat/2)*Math.sin(difflat/2)+Math.cos(rlat1)*Math.cos(rlat2)*Math.sin(difflon/2)*Math.sin(difflon/2)));
return parseInt(d);}
